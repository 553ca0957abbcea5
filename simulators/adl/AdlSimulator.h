#pragma once

#include "simulators/adl/AdlRecords.h"
#include "simulators/common/SimulatorSetup.h"

#include <optional>
#include <string>
#include <vector>

// The simulated AMD Display Library behind the exports of atiadlxx.dll /
// atiadlxy.dll. Each operation checks its request as ADL does, answers with
// an ADL status, and logs the call with its arguments and the answer.
class AdlSimulator {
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
    struct Refusal {
        int status;
        std::string reason;
    };

    // Refuses a call before a session is open or when the scenario fails it.
    std::optional<Refusal> gate(const char* entry) const;
    std::optional<Refusal> injected(const char* entry) const;
    std::optional<Refusal> checkDdcRequest(int option, int commandIndex, int sendSize, const char* sendData,
                                           const int* receiveSize, const char* receiveData) const;
    int answer(const std::string& call, int status, const std::string& reason = {}) const;
    int answer(const std::string& call, const Refusal& refusal) const;
    Scenario::Adapter* findAdapter(int adapterIndex);
    SimDisplay* findDisplay(Scenario::Adapter& adapter, int displayIndex);
    int transfer(const std::string& call, SimDisplay& display, int sendSize, const char* sendData, int* receiveSize,
                 char* receiveData);
    std::vector<SimDisplay*> displays();

    SimulatorSetup setup;
    Scenario::Adl adl;
    AdlAllocate allocate = nullptr;
    bool created = false;
};
