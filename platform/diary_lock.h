#pragma once
// Tells other programs that a diary is open here: a lock file beside the diary
// (".NAME.ivr.lock") that names this process and its machine. A lock left by a program that
// has died counts for nothing; the lock goes when it is released or the program ends.

#include <memory>
#include <string>

class QLockFile;

namespace tessaryn::platform {

class DiaryLock {
public:
    enum class Result {
        Locked,        // this program holds it now
        HeldElsewhere, // another running program holds it: Holder() says which
        NotPossible,   // no lock file can be made there (a read-only folder, a full disk):
                       // nothing is known, and other programs are not told: Reason() says why
        NotUsed,       // this program takes no locks (it only reads)
    };

    DiaryLock();
    ~DiaryLock();
    DiaryLock(DiaryLock &&) noexcept;
    DiaryLock &operator=(DiaryLock &&) noexcept;

    // Takes the lock of `diary`, after letting go of any it held.
    Result Acquire(const std::string &diary);
    // "process 4321 on host" for the last HeldElsewhere.
    const std::string &Holder() const { return holder_; }
    // Why the last NotPossible: "the folder cannot be written", ...
    const std::string &Reason() const { return reason_; }
    // Lets go of the lock it holds, if any.
    void Release();
    bool Held() const { return lock_ != nullptr; }

private:
    std::unique_ptr<QLockFile> lock_;
    std::string holder_;
    std::string reason_;
};

// The lock file of `diary`.
std::string LockPathOf(const std::string &diary);

} // namespace tessaryn::platform
