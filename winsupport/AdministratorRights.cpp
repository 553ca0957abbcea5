/*
 * Builds the Administrators group's SID and checks the caller's token for it; either call failing
 * answers false.
 */
#include "winsupport/AdministratorRights.h"

#include <windows.h>

bool AdministratorRights::held()
{
    BYTE sid[SECURITY_MAX_SID_SIZE] = {};
    DWORD size = sizeof sid;
    BOOL member = FALSE;
    return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size)
        && CheckTokenMembership(nullptr, sid, &member) && member;
}
