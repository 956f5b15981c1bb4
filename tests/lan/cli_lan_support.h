// fieldmate-cli against fieldmate-sim in a test LAN: the tool host runs the command line from a
// program directory of its own, the device host the simulator with a state file and a control socket.
#pragma once

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/program_dir_copy.h"
#include "common/temp_dir.h"
#include "common/test_lan.h"
#include "common/wait_for.h"
#include "lan/sim_state.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kSim = FIELDMATE_BINARY_DIR "/fieldmate-sim";

class CliLan : public testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_TEST_LAN();
        CopyProgramFiles(m_program.Path(), {"fieldmate-cli", "libLocalAdapter.so"});
        m_state = m_program.Path() + "sim.json";
        m_control = m_program.Path() + "sim.ctl";
    }

    void StartLan(const TestLanOptions& options = {})
    {
        // A parameterised test's name holds a '/', which no namespace name may.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        m_lan = std::make_unique<CTestLan>(name, options);
        ASSERT_TRUE(m_lan->IsUp());
    }

    void StartSim(std::vector<std::string> arguments)
    {
        std::vector<std::string> command = {kSim, "--state", m_state, "--control", m_control};
        command.insert(command.end(), arguments.begin(), arguments.end());
        m_sim = m_lan->Start("dev1", command);
        ASSERT_TRUE(SimReady(m_sim)) << m_sim.Output();
    }

    std::vector<std::string> Cli(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), m_program.Path() + "fieldmate-cli");
        return arguments;
    }

    // Every test gets its own lock directory, so a second copy is only what the test starts.
    std::map<std::string, std::string> Environment() const { return {{"XDG_RUNTIME_DIR", m_program.Path()}}; }

    int RunCli(const std::vector<std::string>& arguments, std::string* output)
    {
        return m_lan->Run("tool", Cli(arguments), output, Environment());
    }

    nlohmann::json SimState()
    {
        std::ifstream file(m_state);
        return nlohmann::json::parse(file, nullptr, false);
    }

    CTempDir m_program;
    std::string m_state;
    std::string m_control;
    std::unique_ptr<CTestLan> m_lan;
    CLanProcess m_sim;
};

// A JSON value's text; empty when it is not a string.
inline std::string Text(const nlohmann::json& value)
{
    return value.is_string() ? value.get<std::string>() : std::string();
}

// The JSON array (or with '{' the object) on the output, after anything else the run printed.
template <typename Json = nlohmann::json>
Json JsonOutput(const std::string& output, char opening = '[')
{
    return Json::parse(output.substr(std::min(output.find(opening), output.size())), nullptr, false);
}
