#pragma once

#include <gtest/gtest.h>

// Puts back what a test changed once it has ended (its fixture gone), so that the next test of
// the same process starts as a new install, whatever order the tests run in: the phone's
// stand-ins, the client's own state where the program links it, and the timers' time scale.
// State a test suite shares is therefore set up in each test's SetUp, never once per suite.
class ResetAfterEachTest : public ::testing::EmptyTestEventListener
{
public:
    // A reset of the state the program links, run after each test.
    using Reset = void (*)();

    // Makes `reset` the one run after each test in place of the phone's alone (a program that
    // links the client's state sets it before main runs).
    static void setReset(Reset reset);

    // Runs the reset and puts the time scale back to the product's.
    void OnTestEnd(const ::testing::TestInfo &test) override;
};
