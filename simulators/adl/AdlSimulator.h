#pragma once

#include "simulators/adl/AdlRecords.h"
#include "simulators/common/SimulatorSetup.h"
#include "simulators/common/VendorSimulator.h"

#include <optional>
#include <string>
#include <vector>

// The simulated AMD Display Library behind the exports of atiadlxx.dll /
// atiadlxy.dll. Each operation checks its request as ADL does, answers with
// an ADL status, and logs the call with its arguments and the answer.
class AdlSimulator final : public VendorSimulator {
public:
    explicit AdlSimulator(SimulatorSetup setup);

    int mainControlCreate(AdlAllocate callback, int enumConnectedAdapters);
    int mainControlDestroy();
    int numberOfAdaptersGet(int* count);
    int adapterInfoGet(AdlAdapterInfo* info, int inputSize);
    int displayInfoGet(int adapterIndex, int* count, AdlDisplayInfo** info, int forceDetect);
    int edidDataGet(int adapterIndex, int displayIndex, void* edidData);
    int ddcBlockAccessGet(int adapterIndex, int displayIndex, int option, int commandIndex, int sendSize,
                          char* sendData, int* receiveSize, char* receiveData);

private:
    const Scenario::Library& library() const override;
    std::optional<Refusal> checkDdcRequest(int option, int commandIndex, int sendSize, const char* sendData,
                                           const int* receiveSize, const char* receiveData) const;
    Scenario::Adapter* findAdapter(int adapterIndex);
    SimDisplay* findDisplay(Scenario::Adapter& adapter, int displayIndex);
    int transfer(const std::string& call, SimDisplay& display, int sendSize, const char* sendData, int* receiveSize,
                 char* receiveData);
    std::vector<SimDisplay*> displays();

    Scenario::Adl adl;
    AdlAllocate allocate = nullptr;
};
