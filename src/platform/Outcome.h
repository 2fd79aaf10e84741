#pragma once

#include <string>
#include <utility>

// What became of one request to the core (an operation, opening, saving, one
// queue slot): done, given up because the user said so, or failed for a reason.
// A failure either has been shown to the user already (a message box, as
// designed) or has not (a failure the design leaves silent): then the caller
// tells the user the reason. Callers act on the kind, never on the text.
class Outcome {
public:
    enum class Kind { Done, Cancelled, Failed };

    static Outcome Done() { return Outcome(Kind::Done, {}); }
    static Outcome Cancelled() { return Outcome(Kind::Cancelled, {}); }
    // Failed, and a message has told the user; `reason` says what went wrong in a
    // few words ("the Fourier file could not be written").
    static Outcome Failed(std::string reason) { return Outcome(Kind::Failed, std::move(reason), true); }
    // Failed without any message so far: the caller shows the reason.
    static Outcome FailedUntold(std::string reason) { return Outcome(Kind::Failed, std::move(reason), false); }

    Kind GetKind() const { return m_kind; }
    bool IsDone() const { return m_kind == Kind::Done; }
    bool IsCancelled() const { return m_kind == Kind::Cancelled; }
    bool IsFailed() const { return m_kind == Kind::Failed; }
    // Only Done counts as success.
    explicit operator bool() const { return IsDone(); }
    // Why it failed; empty unless failed.
    const std::string& Reason() const { return m_reason; }
    // Whether a failure still has to be shown to the user.
    bool NeedsTelling() const { return IsFailed() && !m_told; }

private:
    Outcome(Kind kind, std::string reason, bool told = true)
        : m_kind(kind), m_reason(std::move(reason)), m_told(told) {}

    Kind m_kind;
    std::string m_reason;
    bool m_told;
};
