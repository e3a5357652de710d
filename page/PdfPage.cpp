// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/PdfPage.h"

#include "page/PdfEngine.h"

#include <climits>

// Presents one PDF page to QPainter as a paint device. The engine built here takes the drawing and
// the document's details, while metric() answers Qt's questions about size from the same layout
// and resolution the engine was given.
PdfPage::PdfPage(QIODevice &device, const QPageLayout &layout, int resolution)
    : m_layout(layout)
    , m_resolution(resolution)
    , m_engine(std::make_unique<PdfEngine>(device, layout, resolution))
{
}

// Defined here because the header only declares PdfEngine, and unique_ptr needs the complete type
// to delete it.
PdfPage::~PdfPage() = default;

void PdfPage::setCreator(const QString &creator)
{
    m_engine->setCreator(creator);
}

void PdfPage::setTitle(const QString &title)
{
    m_engine->setTitle(title);
}

QPaintEngine *PdfPage::paintEngine() const
{
    return m_engine.get();
}

int PdfPage::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_layout.paintRectPixels(m_resolution).width();
    case PdmHeight:
        return m_layout.paintRectPixels(m_resolution).height();
    case PdmWidthMM:
        // Whole millimetres are all Qt takes here, so a printable width of 190.4 mm is reported as
        // 190.
        return qRound(m_layout.paintRect(QPageLayout::Millimeter).width());
    case PdmHeightMM:
        return qRound(m_layout.paintRect(QPageLayout::Millimeter).height());
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_resolution;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metric);
}
