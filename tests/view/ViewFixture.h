#pragma once

#include <memory>
#include <string>

#include "document/DocumentFixture.h"
#include "view/DibViewLogic.h"

// A document opened from a 64 × 48 noise bitmap "pict.bmp", and a view of it.
class ViewTest : public DocumentTest {
protected:
    ViewTest() : m_picture(WriteNoiseBitmap("pict.bmp", 64, 48)) {
        EXPECT_TRUE(m_doc->OnOpenDocument(m_picture));
        m_shell.OpenMainWindow({{m_doc.get()}});
    }

    std::vector<std::uint8_t> Result() const { return PixelsOf(m_doc->m_hDIB); }
    std::vector<std::uint8_t> Original() const { return PixelsOf(m_doc->m_hOriginal); }

    std::string m_picture;
    std::unique_ptr<CDibDoc> m_doc = std::make_unique<CDibDoc>();
    DibViewLogic m_view{*m_doc};
};
