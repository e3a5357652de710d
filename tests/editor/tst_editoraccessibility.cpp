// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the drill editor: every control, the palette and the drawing
// have names, read through Qt's accessibility interfaces of the real window.
#include "EditorFixture.h"

#include "editor/DrillPanel.h"

#include "support/AccessibleNames.h"
#include "support/NoLeakedWindows.h"

class TestEditorAccessibility : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void everyControlHasAName();
    void theDrawingIsNamedAfterItsDrill();
};

void TestEditorAccessibility::everyControlHasAName()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    QCOMPARE(unnamedControls(editor.window, {&editor.canvas()}), QStringList());
    QCOMPARE(accessibleName(&editor.window.palette()), QStringLiteral("Paleta nástrojů"));
}

void TestEditorAccessibility::theDrawingIsNamedAfterItsDrill()
{
    EditorFixture editor;
    QVERIFY(editor.isValid());
    QCOMPARE(accessibleName(&editor.canvas()), QStringLiteral("Nákres: nové cvičení"));
    EditorFixture::type(editor.window.panel().ui.nameEdit, QStringLiteral("Přečíslení 2 na 1"));
    QCOMPARE(accessibleName(&editor.canvas()), QStringLiteral("Nákres: Přečíslení 2 na 1"));
}

QTEST_MAIN(TestEditorAccessibility)
#include "tst_editoraccessibility.moc"
