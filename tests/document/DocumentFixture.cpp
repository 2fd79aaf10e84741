/*
 * Test fixture for the document tests. Each test gets a folder in the system temp directory, named
 * after its suite and test, which is emptied before the test and removed afterwards. The scripted
 * shell's current directory is that folder, so relative paths resolve inside it. The helpers write
 * pictures as bitmap files by building the 14-byte file header themselves, read back the pixel
 * bytes of 24-bit blocks, and queue scripts for the operations dialog.
 */
#include "document/DocumentFixture.h"

#include <fstream>

#include "platform/ByteOrder.h"
#include "support/TestPictures.h"

DocumentTest::DocumentTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("ondulix-doc-") + info->test_suite_name() + "-" + info->name();
    for (char& ch : name) {
        // Parameterised test names contain '/', which would otherwise create nested directories.
        if (ch == '/') {
            ch = '_';
        }
    }
    m_dir = std::filesystem::temp_directory_path() / name;
    // Clears anything left over from an earlier run of the same test.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    // The trailing slash lets callers append a file name directly.
    m_shell.SetCurrentDirectory(m_dir.string() + "/");
}

DocumentTest::~DocumentTest() {
    std::error_code error;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_dir, error);
}

void DocumentTest::WriteBitmap(const std::string& path, const HDIB& dib) const {
    std::uint8_t header[14] = {'B', 'M'};
    // The pixels start after the 14-byte file header, the info header (whose size is the block's
    // first 32-bit value) and the colour table. For example, a 40-byte header with no table gives
    // an offset of 54.
    const std::uint32_t infoAndTable = ReadLE32(dib.Lock()) + static_cast<std::uint32_t>(DibDescribe(dib.Lock()).colorTableBytes);
    // Offset 2 holds the size of the whole file, header included. Offset 10 holds the offset of
    // the pixels.
    WriteLE32(header + 2, static_cast<std::uint32_t>(14 + dib.Size()));
    WriteLE32(header + 10, 14 + infoAndTable);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    file.write(reinterpret_cast<const char*>(dib.Lock()), static_cast<std::streamsize>(dib.Size()));
}

std::string DocumentTest::WriteNoiseBitmap(const std::string& name, int width, int height, std::uint32_t seed) const {
    const std::string path = PathOf(name);
    WriteBitmap(path, MakeNoisePicture24(width, height, seed));
    return path;
}

std::vector<std::uint8_t> DocumentTest::PixelsOf(const HDIB& dib) {
    // A null picture gives an empty vector, so comparisons fail instead of reading through a null
    // block.
    if (dib.IsNull()) {
        return {};
    }
    const DibSizeDepth depth = DibSizeAndDepth(dib.Lock());
    const std::uint8_t* bits = DibPixels(dib.Lock(), 0);
    // Height times padded row length for 24 bits per pixel. The 24LL keeps the multiplication from
    // overflowing int. For example, a width of 5 gives 15 bytes, padded to 16.
    return {bits, bits + DibRowBytes(24LL * depth.size.cx) * depth.size.cy};
}

void DocumentTest::ChooseOperation(int radio, int edit, const std::string& value) {
    // Captured by value because the script runs later, when the dialog opens.
    m_shell.AnswerDialog([radio, edit, value](ModalDialog&, FakeControlSet& controls) {
        controls.Click(radio);
        if (edit != 0) {
            controls.Type(edit, value);
        }
        controls.PressEnter();
    });
}
