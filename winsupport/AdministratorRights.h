#pragma once

// Whether the program runs with an administrator's rights: the monitors'
// device keys under HKLM change only then. Under User Account Control an
// administrator's program runs without them until started "as
// administrator"; the Administrators group is then in the token for
// denying only, and the membership check says no.
class AdministratorRights {
public:
    static bool held();
};
