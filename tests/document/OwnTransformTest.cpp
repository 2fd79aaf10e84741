// Every operation starts from the document's own transform, whatever the Fourier
// file beside the picture holds by then: another picture's transform (a.bmp and
// a.jpg share a.ft), nothing, a cut file, or a folder.
#include <fstream>

#include "document/DocumentFixture.h"
#include "picture/JpegFile.h"
#include "support/TestPictures.h"

namespace {

// One operation: its number and parameter.
struct Op {
    int number;
    double param;
};

void RunOp(CDibDoc& doc, Op op) {
    doc.m_OpSettings.nOperation = op.number;
    doc.m_OpSettings.dParamR = op.param;
    doc.m_OpSettings.dAmplification = op.param;
    doc.RunOperation(RUN_STORED);
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

class OwnTransform : public DocumentTest {
protected:
    // a.bmp and a.jpg: one base name, one size, different pictures.
    OwnTransform() {
        WriteNoiseBitmap("a.bmp", 64, 48, 1);
        HDIB other = MakeNoisePicture24(64, 48, 2);
        EXPECT_EQ(SaveJpegFile(PathOf("a.jpg"), other, 90), 1);
        std::filesystem::create_directory(PathOf("fresh"));
    }

    // The Result of `op` on a freshly opened copy of `name`, alone in its folder.
    std::vector<std::uint8_t> Fresh(const std::string& name, Op op) {
        const std::string copy = PathOf("fresh/" + name);
        std::filesystem::copy_file(PathOf(name), copy, std::filesystem::copy_options::overwrite_existing);
        CDibDoc doc;
        EXPECT_TRUE(doc.OnOpenDocument(copy));
        RunOp(doc, op);
        std::filesystem::remove(GetBaseName(copy) + ".ft");
        return PixelsOf(doc.GetResultDib());
    }

    // The bytes of `name`'s transform as the program writes it.
    std::vector<std::uint8_t> TransformFileOf(const std::string& name) {
        const std::string copy = PathOf("fresh/" + name);
        std::filesystem::copy_file(PathOf(name), copy, std::filesystem::copy_options::overwrite_existing);
        {
            CDibDoc doc;
            EXPECT_TRUE(doc.OnOpenDocument(copy));
            RunOp(doc, {0, 0.0});
        }
        const std::string ft = GetBaseName(copy) + ".ft";
        std::vector<std::uint8_t> bytes = FileBytes(ft);
        std::filesystem::remove(ft);
        return bytes;
    }
};

// Two documents with one Fourier file, in any order: each gets its own picture's
// Results, and the file ends as the transform of the last one that needed it.
TEST_F(OwnTransform, TwoPicturesSharingABaseNameKeepTheirOwnTransforms) {
    const Op inverseR{1, 2.0};
    const Op power{6, 1.0};
    const std::vector<std::uint8_t> expected[2][2] = {{Fresh("a.bmp", inverseR), Fresh("a.bmp", power)},
                                                      {Fresh("a.jpg", inverseR), Fresh("a.jpg", power)}};
    CDibDoc docs[2];
    ASSERT_TRUE(docs[0].OnOpenDocument(PathOf("a.bmp")));
    ASSERT_TRUE(docs[1].OnOpenDocument(PathOf("a.jpg")));
    const int order[] = {0, 1, 0, 1, 1, 0};
    for (int step = 0; step < 6; ++step) {
        const int d = order[step];
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE("step " + std::to_string(step) + (d == 0 ? " a.bmp" : " a.jpg") + " op " + std::to_string(k));
            RunOp(docs[d], k == 0 ? inverseR : power);
            EXPECT_EQ(PixelsOf(docs[d].GetResultDib()), expected[d][k]);
        }
    }
    EXPECT_EQ(FileBytes(PathOf("a.ft")), TransformFileOf("a.bmp"));
    EXPECT_TRUE(m_shell.Messages().empty());
}

// A transform accepted at opening and then lost or replaced is computed again
// from the picture, the file is put right, and nothing is said.
TEST_F(OwnTransform, AnAcceptedFileThatChangesOrGoesIsNotUsed) {
    const Op inverseR{1, 3.0};
    const std::vector<std::uint8_t> expected = Fresh("a.bmp", inverseR);
    const std::vector<std::uint8_t> ownFile = TransformFileOf("a.bmp");
    const std::vector<std::uint8_t> otherFile = TransformFileOf("a.jpg");
    const struct {
        const char* name;
        void (*spoil)(OwnTransform&, const std::vector<std::uint8_t>& other);
        bool rewritten;
    } cases[] = {
        {"removed", [](OwnTransform& t, const auto&) { std::filesystem::remove(t.PathOf("a.ft")); }, true},
        {"cut short",
         [](OwnTransform& t, const auto&) {
             std::filesystem::resize_file(t.PathOf("a.ft"), std::filesystem::file_size(t.PathOf("a.ft")) / 2);
         },
         true},
        {"another picture's transform",
         [](OwnTransform& t, const auto& other) {
             std::ofstream(t.PathOf("a.ft"), std::ios::binary)
                 .write(reinterpret_cast<const char*>(other.data()), static_cast<std::streamsize>(other.size()));
         },
         true},
        {"a folder",
         [](OwnTransform& t, const auto&) {
             std::filesystem::remove(t.PathOf("a.ft"));
             std::filesystem::create_directory(t.PathOf("a.ft"));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(PathOf("a.ft"));
        std::ofstream(PathOf("a.ft"), std::ios::binary)
            .write(reinterpret_cast<const char*>(ownFile.data()), static_cast<std::streamsize>(ownFile.size()));
        CDibDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(PathOf("a.bmp")));
        ASSERT_TRUE(doc.m_OpSettings.bTransformPresent);
        c.spoil(*this, otherFile);
        for (int round = 0; round < 2; ++round) {
            RunOp(doc, inverseR);
            EXPECT_EQ(PixelsOf(doc.GetResultDib()), expected);
        }
        EXPECT_EQ(doc.m_OpSettings.strTimeFourier, "File Source");
        if (c.rewritten) {
            EXPECT_EQ(FileBytes(PathOf("a.ft")), ownFile);
        }
    }
    EXPECT_TRUE(m_shell.Messages().empty());
}

// Save As with a Fourier name before any transform writes nothing.
TEST_F(OwnTransform, SaveAsAFourierFileBeforeAnyTransformWritesNothing) {
    CDibDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(PathOf("a.bmp")));
    m_shell.AnswerFileDialog(PathOf("x.ft"));
    doc.OnFileSaveAs();
    EXPECT_EQ(m_shell.Texts(), std::vector<std::string>{"No Fourier analysis present yet."});
    EXPECT_FALSE(std::filesystem::exists(PathOf("x.ft")));
    EXPECT_FALSE(std::filesystem::exists(PathOf("a.ft")));
    EXPECT_EQ(doc.m_strFourierPath, PathOf("a.ft"));
    EXPECT_EQ(doc.GetPathName(), PathOf("a.bmp"));
}

// Operation 0 transforms what the Result shows: that becomes the document's
// transform, and a later opening of the picture does not take it for its own.
TEST_F(OwnTransform, OperationZeroMakesTheResultsTransformTheDocuments) {
    const Op inverseR{1, 2.0};
    CDibDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(PathOf("a.bmp")));
    doc.m_ColorSettings.nLight = 10;
    doc.RunOperation(RUN_COLOR);
    WriteBitmap(PathOf("lighter.bmp"), doc.GetResultDib());
    RunOp(doc, {0, 0.0});
    EXPECT_EQ(FileBytes(PathOf("a.ft")), TransformFileOf("lighter.bmp"));
    RunOp(doc, inverseR);
    const std::vector<std::uint8_t> chained = PixelsOf(doc.GetResultDib());
    const std::vector<std::uint8_t> plain = Fresh("a.bmp", inverseR);
    EXPECT_NE(chained, plain);

    CDibDoc again;
    ASSERT_TRUE(again.OnOpenDocument(PathOf("a.bmp")));
    EXPECT_FALSE(again.m_OpSettings.bTransformPresent);
    RunOp(again, inverseR);
    EXPECT_EQ(PixelsOf(again.GetResultDib()), plain);

    // The first document's transform stays the lighter picture's, though a.ft changed.
    RunOp(doc, inverseR);
    EXPECT_EQ(PixelsOf(doc.GetResultDib()), chained);
    EXPECT_TRUE(m_shell.Messages().empty());
}
