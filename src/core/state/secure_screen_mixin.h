#pragma once

// Mixed into the controllers of screens that show secrets (the sign-in form, the account screen).
// Call the entry hook when the screen is first shown and the exit hook when it is removed. The desktop
// offers no per-window capture protection here, so both hooks do nothing; they keep the call sites in
// place for a platform that does.
class SecureScreenMixin {
protected:
    ~SecureScreenMixin() = default;
    void enterSecureScreen() {}
    void exitSecureScreen() {}
};
