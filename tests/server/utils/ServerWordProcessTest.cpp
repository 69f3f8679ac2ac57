/*
 * Starts a real sleep process to check that processes are listed and stopped only under a matching
 * name, whatever its letter case.
 */
#include "server/utils/ServerWordProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace ormel::server;

namespace {

bool Contains(const TProcessIdList& list, pid_t pid)
{
    return std::find(list.begin(), list.end(), static_cast<uint32_t>(pid)) != list.end();
}

TEST(WordProcess, StopsOnlyAProcessOfTheGivenName)
{
    char sleep[] = "sleep", seconds[] = "30";
    char* argv[] = {sleep, seconds, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ), 0);

    TProcessIdList list;
    GetWordProcessList(list);
    EXPECT_FALSE(Contains(list, pid));
    EXPECT_EQ(KillWordProcess(static_cast<uint32_t>(pid)), 0); // not a word processor: left alone
    EXPECT_EQ(::kill(pid, 0), 0);

    GetWordProcessList(list, QStringLiteral("SLEEP"));
    EXPECT_TRUE(Contains(list, pid));
    TProcessIdList fresh;
    GetNewWordProcessList({}, fresh, QStringLiteral("sleep"));
    EXPECT_TRUE(Contains(fresh, pid));
    // What the first list already holds is not new: the same process, reported above for an empty
    // first list, now drops out.
    GetNewWordProcessList(list, fresh, QStringLiteral("sleep"));
    EXPECT_FALSE(Contains(fresh, pid));

    EXPECT_EQ(KillWordProcess(static_cast<uint32_t>(pid), QStringLiteral("sleep")), 0);
    int status = 0;
    // Reaps the child; its status has to show an end by signal, not that sleep ran out its 30
    // seconds.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
}

} // namespace
