#pragma once

#include "kit/SafetyBound.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace kit
{

// A child process with its standard output and error captured. The environment is this process's, with
// the given variables set (a value of nullopt removes the variable).
class Subprocess
{
public:
    using Environment = std::map<std::string, std::optional<std::string>>;

    Subprocess(const std::string& program, const Environment& changes)
    {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
        {
            throw std::runtime_error("pipe failed");
        }
        std::vector<std::string> variables;
        for (char** entry = environ; *entry; ++entry)
        {
            std::string variable = *entry;
            if (!changes.contains(variable.substr(0, variable.find('='))))
            {
                variables.push_back(variable);
            }
        }
        for (const auto& [name, value] : changes)
        {
            if (value)
            {
                variables.push_back(name + "=" + *value);
            }
        }
        std::vector<char*> envp;
        for (std::string& variable : variables)
        {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        mPid = fork();
        if (mPid == 0)
        {
            // A child left behind by a test that was killed would run, or stay stopped, for ever.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(out[1], 1);
            dup2(err[1], 2);
            close(out[0]);
            close(err[0]);
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            execve(program.c_str(), argv, envp.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        mOut = out[0];
        mErr = err[0];
    }

    ~Subprocess()
    {
        if (!mExitCode && mPid > 0)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        close(mOut);
        close(mErr);
    }

    Subprocess(const Subprocess&) = delete;
    Subprocess& operator=(const Subprocess&) = delete;

    pid_t pid() const { return mPid; }

    // Whether the child has not ended yet, stopped or not (reading what it wrote meanwhile).
    bool running() { return !ended(); }

    // The exit code once the child ended (-signal when killed), or nullopt if it hung past the safety bound. A
    // child that stops itself after each step is continued until it ends.
    std::optional<int> wait(std::chrono::milliseconds safetyBound = kSafetyBound)
    {
        const auto bound = std::chrono::steady_clock::now() + safetyBound;
        while (running() && std::chrono::steady_clock::now() < bound)
        {
            if (mStopped)
            {
                resume();
            }
            drain(20);
        }
        drain(0);
        return mExitCode;
    }

    // For a child that stops itself after each step (SIGSTOP): lets it take that many steps, each time continuing
    // it (unless it has not stopped yet since it started) and waiting until it stops again. False when it ended
    // (or hung past the safety bound) instead.
    bool step(int count = 1)
    {
        for (int taken = 0; taken < count; ++taken)
        {
            if (mStopped)
            {
                resume();
            }
            const auto bound = std::chrono::steady_clock::now() + kSafetyBound;
            while (running() && !mStopped && std::chrono::steady_clock::now() < bound)
            {
                drain(1);
            }
            if (!mStopped)
            {
                return false;
            }
        }
        return true;
    }

    // Waits until the child's standard output holds the text; false when the child ended (or hung) first.
    bool awaitOutput(const std::string& text)
    {
        const auto bound = std::chrono::steady_clock::now() + kSafetyBound;
        while (mOutText.find(text) == std::string::npos && running() && std::chrono::steady_clock::now() < bound)
        {
            drain(20);
        }
        return mOutText.find(text) != std::string::npos;
    }

    const std::string& out() const { return mOutText; }
    const std::string& err() const { return mErrText; }

private:
    // Reads the child's state change, if any: whether it has ended (its stops are noted on the way).
    bool ended()
    {
        drain(0);
        int status = 0;
        while (!mExitCode && waitpid(mPid, &status, WNOHANG | WUNTRACED) == mPid)
        {
            if (WIFSTOPPED(status))
            {
                mStopped = true;
            }
            else
            {
                setStatus(status);
            }
        }
        return mExitCode.has_value();
    }

    void resume()
    {
        mStopped = false;
        kill(mPid, SIGCONT);
    }

    void setStatus(int status)
    {
        mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        drain(0);
    }

    void drain(int timeoutMs)
    {
        pollfd fds[] = {{mOut, POLLIN, 0}, {mErr, POLLIN, 0}};
        if (poll(fds, 2, timeoutMs) <= 0)
        {
            return;
        }
        char buffer[4096];
        for (int index = 0; index < 2; ++index)
        {
            if (fds[index].revents & (POLLIN | POLLHUP))
            {
                ssize_t count = read(fds[index].fd, buffer, sizeof(buffer));
                if (count > 0)
                {
                    (index == 0 ? mOutText : mErrText).append(buffer, static_cast<size_t>(count));
                }
            }
        }
    }

    pid_t mPid = -1;
    int mOut = -1;
    int mErr = -1;
    std::optional<int> mExitCode;
    bool mStopped = false;
    std::string mOutText;
    std::string mErrText;
};

} // namespace kit
