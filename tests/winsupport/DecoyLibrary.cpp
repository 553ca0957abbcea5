// A library that is not the system's: the tests put it beside the test
// program under a system library's name, where an ordinary search by name
// would find it first.
extern "C" __declspec(dllexport) int oskalDecoy()
{
    return 1;
}
