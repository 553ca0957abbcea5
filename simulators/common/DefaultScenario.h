#pragma once

// The scenario used when OSKAL_SIM_SCENARIO is not set: the demonstration
// set of monitors on both vendors' adapters.
const char* defaultScenario();
