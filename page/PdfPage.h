// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPageLayout>
#include <QPaintDevice>

#include <memory>

class PdfEngine;
class QIODevice;

// One page to paint on, written to the device as a PDF file when the painter ends: the page of
// the layout at the resolution given, its printable area the device's pixels, as on a printer.
class PdfPage : public QPaintDevice {
public:
    PdfPage(QIODevice &device, const QPageLayout &layout, int resolution);
    ~PdfPage() override;
    PdfPage(const PdfPage &) = delete;
    PdfPage &operator=(const PdfPage &) = delete;

    void setCreator(const QString &creator);
    void setTitle(const QString &title);

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QPageLayout m_layout;
    int m_resolution;
    std::unique_ptr<PdfEngine> m_engine;
};
