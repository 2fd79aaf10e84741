#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "document/DibDoc.h"
#include "support/ScriptedShell.h"

// A fresh folder per test, removed afterwards, with the scripted shell current
// and its current directory set to that folder.
class DocumentTest : public ::testing::Test {
public:
    DocumentTest();
    ~DocumentTest() override;

    // Absolute path of `name` inside the test's folder.
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
    // Writes `dib` as a bitmap file (file header + block), independently of the program's writer.
    void WriteBitmap(const std::string& path, const HDIB& dib) const;
    // Writes a noise picture of w × h as a bitmap and returns its path.
    std::string WriteNoiseBitmap(const std::string& name, int width, int height, std::uint32_t seed = 1) const;
    // The pixel bytes of a packed 24-bit picture.
    static std::vector<std::uint8_t> PixelsOf(const HDIB& dib);
    // Script for the Fourier Operations dialog: click the radio, optionally type the parameter, press Okay.
    void ChooseOperation(int radio, int edit = 0, const std::string& value = {});

    ScriptedShell m_shell;
    std::filesystem::path m_dir;
};
