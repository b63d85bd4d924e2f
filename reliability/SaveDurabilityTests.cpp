// A save interrupted at any point leaves the old package file or the new one, never a part of
// either: a fault injected into each write of the file's replacement, a replacement that cannot
// be moved over the old file, and a process killed while it saves over and over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "AtomicFileReplace.h"
#include "BrokerTestSupport.h"
#include "ComTestEnv.h"
#include "ReliabilityTest.h"
#include "SavedConfigurations.h"
#include "ServerModule.h"

namespace {

using brokertest::Strings;

class SaveDurabilityTest : public ReliabilityTest {
protected:
    // The names of the files in the package directory, sorted.
    Strings packageDirectoryFiles() const
    {
        Strings names;
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((packageDirectory() + "\\*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(found.cFileName);
        } while (FindNextFileA(h, &found));
        FindClose(h);
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string contentOf(const std::string& name) const
    {
        std::string content;
        EXPECT_TRUE(readFile(packageFile(name), content)) << name;
        return content;
    }

    // What saving the configuration under kDurablePackage writes.
    std::string savedText(HRESULT (*configure)(IThermoBroker&))
    {
        ComPtr<IThermoBroker> broker = brokertest::newBroker();
        EXPECT_EQ(S_OK, configure(*broker.get()));
        EXPECT_EQ(S_OK, broker->SavePackage(Bstr(kDurablePackage).get()));
        return contentOf("Durable");
    }
};

// The writer of a replace that fails at one of its writes, having written nothing or half.
struct FailingWriter {
    size_t failingWrite;
    bool writesHalf;
    size_t writes = 0;

    size_t operator()(const char* data, size_t size, FILE* file)
    {
        if (writes++ != failingWrite) return writeChunk(data, size, file);
        return writesHalf ? writeChunk(data, size / 2, file) : 0;
    }
};

TEST_F(SaveDurabilityTest, AFaultInAnyWriteLeavesTheOldFile)
{
    const std::string old = "1.0\r\nold\r\n" + std::string(5000, 'o') + "\r\n";
    const std::string replacement = std::string(3 * kReplaceChunkSize + kReplaceChunkSize / 2, 'n');
    const size_t writes = (replacement.size() + kReplaceChunkSize - 1) / kReplaceChunkSize;
    const std::string directory = packageDirectory() + "\\";
    const std::string target = packageFile("target");
    for (const bool existed : {true, false}) {
        for (const bool writesHalf : {false, true}) {
            for (size_t failing = 0; failing < writes; ++failing) {
                SCOPED_TRACE((existed ? "replacing a file, " : "a new file, ") +
                             std::string(writesHalf ? "half of" : "nothing of") + " write " +
                             std::to_string(failing + 1) + " of " + std::to_string(writes));
                DeleteFileA(target.c_str());
                if (existed) writeFile(target, old);
                FailingWriter writer{failing, writesHalf};
                EXPECT_EQ(E_FAIL, replaceFileContent(directory.c_str(), target.c_str(), replacement,
                                                     std::ref(writer)));
                EXPECT_EQ(failing + 1, writer.writes) << "writing went on after the fault";
                std::string content;
                EXPECT_EQ(existed, readFile(target, content));
                EXPECT_EQ(existed ? old : "", content);
                const Strings expected =
                    existed ? Strings{"Default.mm", "target.mm"} : Strings{"Default.mm"};
                EXPECT_EQ(expected, packageDirectoryFiles()) << "the temporary file was left";
            }
        }
    }
    FailingWriter never{writes, false};
    EXPECT_EQ(S_OK,
              replaceFileContent(directory.c_str(), target.c_str(), replacement, std::ref(never)));
    std::string content;
    EXPECT_TRUE(readFile(target, content));
    EXPECT_EQ(replacement, content);
}

// The last step, the move over the old file, fails while another program has the file open
// without letting it be deleted.
TEST_F(SaveDurabilityTest, AFailedMoveLeavesTheOldFile)
{
    const std::string old = savedText(configureSmall);
    HANDLE open = CreateFileA(packageFile("Durable").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, open);
    ComPtr<IThermoBroker> broker = brokertest::newBroker();
    ASSERT_EQ(S_OK, configureLarge(*broker.get()));
    EXPECT_EQ(E_FAIL, broker->SavePackage(Bstr(kDurablePackage).get()));
    CloseHandle(open);
    EXPECT_EQ(old, contentOf("Durable"));
    EXPECT_EQ((Strings{"Default.mm", "Durable.mm"}), packageDirectoryFiles());
}

// A program saving over and over is killed at random moments; the file is each time exactly one
// of the two it was saving. A killed save leaves its temporary file, which is no package.
TEST_F(SaveDurabilityTest, AProcessKilledWhileSavingLeavesAWholeFile)
{
    constexpr int kKills = 40;
    const std::string small = savedText(configureSmall);
    ULONGLONG started = GetTickCount64();
    const std::string large = savedText(configureLarge);
    const DWORD saveMilliseconds = static_cast<DWORD>(GetTickCount64() - started) + 1;
    ASSERT_NE(small, large);

    const char kEvent[] = "ReliabilitySaveLoopSavedBoth";
    std::mt19937 random(1215);
    std::uniform_int_distribution<DWORD> delay(0, 3 * saveMilliseconds);
    int smallSeen = 0, largeSeen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        HANDLE bothSaved = CreateEventA(nullptr, TRUE, FALSE, kEvent);
        ASSERT_NE(nullptr, bothSaved);
        std::wstring command = L"\"" + testenv::windowsPath(SAVE_LOOP_PATH) + L"\" " +
                               std::wstring(kEvent, kEvent + sizeof kEvent - 1);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION child = {};
        ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &child));
        HANDLE waited[] = {bothSaved, child.hProcess};
        const DWORD woken = WaitForMultipleObjects(2, waited, FALSE, 30000);
        EXPECT_EQ(WAIT_OBJECT_0, woken) << "the saving program did not start saving";
        Sleep(delay(random));
        TerminateProcess(child.hProcess, 1);
        WaitForSingleObject(child.hProcess, INFINITE);
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
        CloseHandle(bothSaved);

        const std::string content = contentOf("Durable");
        EXPECT_TRUE(content == small || content == large)
            << "a file of " << content.size() << " bytes, neither of the two saved";
        (content == small ? smallSeen : largeSeen) += 1;
    }
    std::printf("%d kills: the small file (%zu bytes) %d times, the large (%zu bytes, saved in "
                "%lu ms) %d times\n",
                kKills, small.size(), smallSeen, large.size(), saveMilliseconds, largeSeen);

    ComPtr<IThermoBroker> broker = brokertest::newBroker();
    Variant names;
    ASSERT_EQ(S_OK, broker->GetPackageList(names.get()));
    Strings listed = brokertest::stringsOf(*names.get());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ((Strings{"Default", "Durable"}), listed);
    EXPECT_EQ(S_OK, broker->LoadPackage(Bstr(kDurablePackage).get()));
}

}  // namespace
