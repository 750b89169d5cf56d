// What the window tells beyond the values: the status bar, the marking of fields the save would
// refuse, the focus after a refused save, the switches' states for assistive technology, the
// closed lists and the open dialog's filters.
#include <algorithm>
#include <map>
#include <regex>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

#include "WindowFixture.h"
#include "handlers/Handlers.h"
#include "qt/DropDown.h"
#include "qt/FieldEdit.h"
#include "qt/StatusLine.h"
#include "support/FormatCases.h"
#include "ui/Texts.h"
#include "workflow/Workflow.h"

namespace valdane::qttest {
namespace {

// Offsets within a character record. They are passed with a slot to fixture::RecordByte to find
// that field's byte in the file.
constexpr std::uint32_t kPower = 0x0B, kHpLeft = 0x03;

// Fixture that drives the window the way a user does. Files open through Ctrl+O, with the recorded
// dialogs handing back a preset path. Saves go through Ctrl+S. Text arrives as key clicks, so the
// window's own input rules and field marking run.
class StatusTest : public WindowTest
{
protected:
    void Open(const std::string& path)
    {
        // The recorded dialog hands this name out once and then resets it, so each Open call
        // supplies its own path. An empty path comes back as an empty name, which the window
        // reports as a cancelled open.
        dialogs.nextFileName = QString::fromStdString(path);
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    }
    void Save() { QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier); }

    void Type(Ctl c, int i, const char* keys)
    {
        ShowPageOf(c, i);
        auto* edit = Find<QLineEdit>(c, i);
        edit->setFocus();
        // Ctrl+A selects the old text, so the typed keys replace it instead of being appended.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, keys);
        // Lets queued events run so that the marking and status parts are updated before the
        // caller checks them.
        QCoreApplication::processEvents();  // the marking follows the typing
    }

    std::string Result() { return window->StatusBar().Result().toStdString(); }
    std::string NextSave() { return window->StatusBar().NextSave().toStdString(); }
    // The marking a FieldEdit currently carries; empty when the save would take its text.
    QString Refusal(Ctl c, int i) { return Find<ui::qt::FieldEdit>(c, i)->Refusal(); }
};

// What a save changed, byte for byte, against what the status bar counted.
std::size_t Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    // Counts the positions k where the bytes differ. For example, {1,2,3} against {1,5,3} gives 1.
    // Bytes past the end of a are not compared, and b.at throws if b is shorter than a.
    std::size_t n = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        n += a[k] != b.at(k) ? 1 : 0;
    return n;
}

TEST_F(StatusTest, OpenAndSaveTellTheFileAndWhatTheyDid)
{
    auto* file = window->findChild<QLabel*>("lblStatusFile");
    ASSERT_NE(file, nullptr);
    // Before any file is opened, the file part says so and a save reports that nothing was saved.
    EXPECT_EQ(file->text(), "No save state open");
    Save();
    EXPECT_EQ(Result(), "Nothing saved: no save state open");

    const std::string a = StateFile("a.zs1");
    Open(a);
    // The file part names the file and its kind of state, and its tooltip holds the full path.
    EXPECT_EQ(file->text(), "a.zs1 \u2014 ZSNES");
    EXPECT_EQ(file->toolTip().toStdString(), a);
    EXPECT_EQ(Result(), "Loaded a.zs1");

    // Byte fields, a word field and a grant: the count is what differs in the file.
    const auto before = fixture::ReadBytes(a);
    // A byte field, a word field that may change two bytes, and a grant together change at least
    // three bytes. That is why the check is a lower bound, while the message must state the exact
    // count.
    Type(Ctl::txtPower, 0, "99");
    Type(Ctl::txtHPL, 1, "1234");
    Ui().SetCheckValue(Ctl::chkExp, 2, 1);
    Save();
    const auto after = fixture::ReadBytes(a);
    const std::size_t changed = Differences(before, after);
    EXPECT_GE(changed, 3u);
    // The result gives the save time as HH:MM:SS, the same count that Differences found, and the
    // backup path ending in a.zs1.bak.
    EXPECT_TRUE(std::regex_match(Result(),
        std::regex("Saved a\\.zs1 at \\d\\d:\\d\\d:\\d\\d: " + std::to_string(changed)
            + " bytes changed; the file as it was loaded is kept in .*/a\\.zs1\\.bak")))
        << Result();

    // The grant writes the same bytes again: nothing differs.
    Ui().SetCheckValue(Ctl::chkExp, 2, 1);
    // The same grant writes the bytes it already wrote, so the file stays identical and the count
    // is 0.
    Save();
    EXPECT_EQ(fixture::ReadBytes(a), after);
    EXPECT_TRUE(Result().ends_with(": 0 bytes changed")) << Result();

    // Another program rewrites the file; the user keeps it.
    fixture::StateImage image(0);
    image.Bytes() = after;
    image.Byte(fixture::RecordByte(0, kPower), 5).WriteTo(a);
    dialogs.nextAnswer = ui::ChangedFileAnswer::Cancel;
    Save();
    EXPECT_EQ(Result(), "Save cancelled");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StatusTest, AFailedOrCancelledOpenSaysWhichFileSaveStillWrites)
{
    // A path that does not exist fails to open. With no file open before it, the result ends by
    // saying no save state is open.
    Open(dir.File("missing.zs1"));
    EXPECT_TRUE(Result().starts_with("Open failed: ")) << Result();
    EXPECT_TRUE(Result().ends_with("\u2014 no save state open")) << Result();

    const std::string a = StateFile("a.zs1");
    Open(a);
    // Clearing the recorded dialogs makes the later title check see only the failed open's
    // message.
    dialogs.Clear();
    Open("");
    EXPECT_EQ(Result(), "Open cancelled \u2014 still editing a.zs1");
    const std::string shortFile = dir.File("short.zs1");
    // A 100-byte image is refused on open.
    fixture::StateImage(100).WriteTo(shortFile);
    Open(shortFile);
    ASSERT_EQ(MessageTitles(), std::vector<std::string>{workflow::kOpenFailedTitle});
    const std::string reason = dialogs.shown.front().message.text;
    // The status line repeats only the first line of the dialog's reason, then names the file
    // still being edited.
    EXPECT_EQ(Result(),
        "Open failed: " + reason.substr(0, reason.find('\n')) + " \u2014 still editing a.zs1");
    // The failed open left the file part on a.zs1.
    EXPECT_EQ(window->StatusBar().File(), "a.zs1 \u2014 ZSNES");
}

TEST_F(StatusTest, TheFilePartNamesTheKindOfState)
{
    const fixture::StateImage zsnes = fixture::StateImage().Plausible(3);
    const std::pair<fixture::StateImage, const char*> layouts[] = {
        {zsnes,   "ZSNES"    },
        { fixture::MovedWorkRam(zsnes, 0xC31), "ZSNES 2.1"},
        { fixture::MovedWorkRam(zsnes, 0xC35), "ZSNES 2.2"},
    };
    // Each layout is written to the same name, and each open replaces the previous file.
    for (const auto& [image, words] : layouts) {
        image.WriteTo(dir.File("z.zst"));
        Open(dir.File("z.zst"));
        EXPECT_EQ(window->StatusBar().File().toStdString(), std::string("z.zst \u2014 ") + words);
    }
    // Keyed by the format names that FormatCases reports. The ASSERT below catches any format this
    // map lacks.
    const std::map<std::string, std::string> words = {
        {"snes9x",                                   "Snes9x"                                     },
        {"snes9x-gzip",                              "Snes9x, gzip"                               },
        {"snes9x-rzip",                              "Snes9x, RZIP"                               },
        {"retroarch-snes9x",                         "RetroArch (Snes9x core)"                    },
        {"retroarch-snes9x-rzip",                    "RetroArch (Snes9x core), RZIP"              },
        {"bsnes-mercury-accuracy",                   "bsnes-mercury Accuracy"                     },
        {"bsnes-mercury-accuracy-rzip",              "bsnes-mercury Accuracy, RZIP"               },
        {"retroarch-bsnes-mercury-accuracy",         "RetroArch (bsnes-mercury Accuracy)"         },
        {"retroarch-bsnes-mercury-accuracy-rzip",    "RetroArch (bsnes-mercury Accuracy), RZIP"   },
        {"bsnes-mercury-balanced",                   "bsnes-mercury Balanced"                     },
        {"bsnes-mercury-balanced-rzip",              "bsnes-mercury Balanced, RZIP"               },
        {"retroarch-bsnes-mercury-balanced",         "RetroArch (bsnes-mercury Balanced)"         },
        {"retroarch-bsnes-mercury-balanced-rzip",    "RetroArch (bsnes-mercury Balanced), RZIP"   },
        {"bsnes-mercury-performance",                "bsnes-mercury Performance"                  },
        {"bsnes-mercury-performance-rzip",           "bsnes-mercury Performance, RZIP"            },
        {"retroarch-bsnes-mercury-performance",      "RetroArch (bsnes-mercury Performance)"      },
        {"retroarch-bsnes-mercury-performance-rzip", "RetroArch (bsnes-mercury Performance), RZIP"},
        {"bsnes-115",                                "bsnes 115"                                  },
        {"bsnes-115-rzip",                           "bsnes 115, RZIP"                            },
        {"retroarch-bsnes-115",                      "RetroArch (bsnes 115)"                      },
        {"retroarch-bsnes-115-rzip",                 "RetroArch (bsnes 115), RZIP"                },
        {"snes9x-2005",                              "Snes9x 2005"                                },
        {"snes9x-2005-rzip",                         "Snes9x 2005, RZIP"                          },
        {"retroarch-snes9x-2005",                    "RetroArch (Snes9x 2005)"                    },
        {"retroarch-snes9x-2005-rzip",               "RetroArch (Snes9x 2005), RZIP"              },
        {"snes9x-2005-plus",                         "Snes9x 2005 Plus"                           },
        {"snes9x-2005-plus-rzip",                    "Snes9x 2005 Plus, RZIP"                     },
        {"retroarch-snes9x-2005-plus",               "RetroArch (Snes9x 2005 Plus)"               },
        {"retroarch-snes9x-2005-plus-rzip",          "RetroArch (Snes9x 2005 Plus), RZIP"         },
        {"mesen-s",                                  "Mesen-S"                                    },
        {"mesen-s-rzip",                             "Mesen-S, RZIP"                              },
        {"retroarch-mesen-s",                        "RetroArch (Mesen-S)"                        },
        {"retroarch-mesen-s-rzip",                   "RetroArch (Mesen-S), RZIP"                  },
    };
    // FormatCases builds one file per supported format from the ZSNES image's work RAM. Each file
    // is written as s.state, opened, and the file part must show its words.
    for (const fixture::FormatCase& c : fixture::FormatCases(fixture::WorkRamOf(zsnes))) {
        fixture::StateImage image(0);
        image.Bytes() = c.file;
        image.WriteTo(dir.File("s.state"));
        Open(dir.File("s.state"));
        ASSERT_TRUE(words.contains(c.format)) << c.format;
        EXPECT_EQ(window->StatusBar().File().toStdString(), "s.state \u2014 " + words.at(c.format));
    }
    // None of these opens raised a message.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StatusTest, GrantsTheNextSaveAppliesAreListedAndSaidToSurviveAnOpen)
{
    EXPECT_EQ(NextSave(), "");
    // Ticking slots 0 and 2 shows in the text as Chrono and Lucca.
    for (int slot : {0, 2})
        QTest::mouseClick(Find<QCheckBox>(Ctl::chkTechs, slot), Qt::LeftButton);
    ShowPageOf(Ctl::chkItemWeapon, -1);
    QTest::mouseClick(Find<QCheckBox>(Ctl::chkItemWeapon), Qt::LeftButton);
    // cmdOnOff is listed as "blank the item list".
    QTest::mouseClick(Find<QPushButton>(Ctl::cmdOnOff), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(NextSave(),
        "Next save also: All Techs (Chrono, Lucca), 99/All Weapons (replaces the item list), "
        "blank the item list");
    // The box itself says which slots it overwrites.
    EXPECT_EQ(Find<QCheckBox>(Ctl::chkItemWeapon)->toolTip(),
        "Ticked, the next save replaces what the item list holds in slots 0\u201372 with these "
        "items, 99 of each");
    EXPECT_EQ(Find<QCheckBox>(Ctl::chkItemGood)->toolTip(),
        "Ticked, the next save replaces what the item list holds in slots 168\u2013211 with "
        "these items, 99 of each");
    // Every part of the bar reads to assistive technology as what it shows.
    for (QLabel* part : window->StatusBar().findChildren<QLabel*>()) {
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(part);
        ASSERT_NE(a11y, nullptr);
        EXPECT_EQ(a11y->text(QAccessible::Name), part->text());
    }

    // Grants survive an open, and the result says so.
    Open(StateFile("b.zs1"));
    EXPECT_EQ(Result(), "Loaded b.zs1; grants from before are still set");
    EXPECT_FALSE(NextSave().empty());

    // Pressing cmdOnOff again and unticking every box removes all grants, so the next open no
    // longer mentions them.
    QTest::mouseClick(Find<QPushButton>(Ctl::cmdOnOff), Qt::LeftButton);
    ShowPageOf(Ctl::chkTechs, 0);
    for (int slot : {0, 2})
        QTest::mouseClick(Find<QCheckBox>(Ctl::chkTechs, slot), Qt::LeftButton);
    ShowPageOf(Ctl::chkItemWeapon, -1);
    QTest::mouseClick(Find<QCheckBox>(Ctl::chkItemWeapon), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(NextSave(), "");
    Open(StateFile("c.zs1"));
    EXPECT_EQ(Result(), "Loaded c.zs1");
}

TEST_F(StatusTest, ARecordTheSaveWillNotWriteShowsNothingOfTheFileBefore)
{
    // Power's byte in the record of the given slot.
    const auto power = [](int slot) { return fixture::RecordByte(slot, kPower); };
    Open(StateFile("intact.zs1", [&](fixture::StateImage& image) { image.Byte(power(2), 34); }));
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtPower, 2)->text(), "34");
    // Before any refusal, the AR button's description is simply its caption.
    EXPECT_EQ(Find<QPushButton>(Ctl::cmdAR, 2)->accessibleDescription(),
        Find<QPushButton>(Ctl::cmdAR, 2)->text());

    // Lucca's record carries Chrono's name and face.
    const std::string changed = StateFile("changed.zs1", [&](fixture::StateImage& image) {
        // The byte at the start of record 2 is set to 0, which the Name & Face drop-down shows as
        // its first entry.
        image.Byte(fixture::RecordBase(2), 0).Byte(power(2), 77);
    });
    Open(changed);
    // The mismatch counts as one notice in the result.
    EXPECT_EQ(Result(), "Loaded changed.zs1 (1 notice)");
    const QString why = "Lucca's name and face were changed in the game: only Name & Face is saved";
    // Each field of record 2 is disabled and carries the same reason in both its tooltip and its
    // accessible description.
    for (const workflow::ControlElement& field : workflow::RecordFields(2)) {
        SCOPED_TRACE(ui::ElementName(field.ctl, field.element));
        QWidget* widget = Ui().Widget(field.ctl, field.element);
        EXPECT_FALSE(widget->isEnabled());
        EXPECT_EQ(widget->toolTip(), why);
        EXPECT_EQ(widget->accessibleDescription(), why);
    }
    EXPECT_EQ(workflow::RecordFields(2).size(), 19u);  // 16 per-slot fields, weapon, AR, Max Exp.
    // The file's values are hidden: texts are empty, drop-downs show no entry and the box is
    // unticked, even though Power holds 77.
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtPower, 2)->text(), "");
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtHPL, 2)->text(), "");
    EXPECT_EQ(Find<QComboBox>(Ctl::cboHelmet, 2)->currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>(Ctl::cboWeaponLucca)->currentIndex(), -1);
    EXPECT_FALSE(Find<QCheckBox>(Ctl::chkExp, 2)->isChecked());
    // Name & Face stays as it was: it shows whose name and face the record carries.
    EXPECT_TRUE(Find<QComboBox>(Ctl::cboNameFace, 2)->isEnabled());
    EXPECT_EQ(Find<QComboBox>(Ctl::cboNameFace, 2)->currentIndex(), 0);
    // Other characters' pages are untouched.
    EXPECT_TRUE(Find<QLineEdit>(Ctl::txtPower, 1)->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(Ctl::txtPower, 1)->toolTip().isEmpty());

    // A save writes nothing of the record but its Name & Face, which it keeps.
    const auto before = fixture::ReadBytes(changed);
    Save();
    const auto after = fixture::ReadBytes(changed);
    // The record runs from RecordBase(2) up to RecordBase(3). Every byte in that span must be the
    // same after the save, Power's 77 included.
    const auto record = static_cast<std::ptrdiff_t>(fixture::RecordBase(2));
    EXPECT_TRUE(std::equal(before.begin() + record,
        before.begin() + record + (fixture::RecordBase(3) - fixture::RecordBase(2)),
        after.begin() + record));
    EXPECT_EQ(after.at(power(2)), 77);

    // The next load of an intact record fills and enables them again.
    Open(StateFile("again.zs1", [&](fixture::StateImage& image) { image.Byte(power(2), 56); }));
    // The intact record's value is shown again, and the fields lose the refusal reason.
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtPower, 2)->text(), "56");
    for (const workflow::ControlElement& field : workflow::RecordFields(2)) {
        SCOPED_TRACE(ui::ElementName(field.ctl, field.element));
        QWidget* widget = Ui().Widget(field.ctl, field.element);
        EXPECT_TRUE(widget->isEnabled());
        EXPECT_NE(widget->toolTip(), why);
        EXPECT_NE(widget->accessibleDescription(), why);
    }
    // Once re-enabled, a drop-down's tooltip is its current entry.
    EXPECT_EQ(Find<QComboBox>(Ctl::cboHelmet, 2)->toolTip(),
        Find<QComboBox>(Ctl::cboHelmet, 2)->currentText());
    EXPECT_EQ(Find<QPushButton>(Ctl::cmdAR, 2)->accessibleDescription(),
        Find<QPushButton>(Ctl::cmdAR, 2)->text());
}

TEST_F(StatusTest, EditsShowAsUnsavedChangesUntilASaveOrALoad)
{
    const auto power = [](int slot) { return fixture::RecordByte(slot, kPower); };
    const std::string path = StateFile("a.zs1", [&](fixture::StateImage& image) {
        // Slot 0's HP left is written as a word, so the typed "028" can be compared with 28.
        image.Byte(power(0), 12).Byte(power(2), 34).Word(fixture::RecordByte(0, kHpLeft), 28);
    });
    Open(path);
    const auto unsaved = [this] { return window->StatusBar().Unsaved().toStdString(); };
    EXPECT_EQ(unsaved(), "");

    // The same number written otherwise is no change; a grant keeps to its own part.
    Type(Ctl::txtHPL, 0, "028");
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtHPL, 0)->text(), "028");
    ShowPageOf(Ctl::chkItemWeapon, -1);
    // A grant goes into the next-save part, not into the unsaved changes.
    QTest::mouseClick(Find<QCheckBox>(Ctl::chkItemWeapon), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(unsaved(), "");
    EXPECT_FALSE(NextSave().empty());

    // Listed page by page, whatever the order of the edits.
    Type(Ctl::txtPower, 2, "99");
    Type(Ctl::txtPower, 0, "50");
    ShowPageOf(Ctl::cmdAR, 0);
    // The caption is read before and after the click, so the expected text does not depend on the
    // button's wording.
    const std::string ar = Ui().Caption(Ctl::cmdAR, 0);
    QTest::mouseClick(Find<QPushButton>(Ctl::cmdAR, 0), Qt::LeftButton);
    QCoreApplication::processEvents();
    const std::string arNow = Ui().Caption(Ctl::cmdAR, 0);
    EXPECT_EQ(unsaved(),
        "3 unsaved changes: Chrono Power 12 \u2192 50, Chrono Auto Revive " + ar + " \u2192 "
            + arNow + ", Lucca Power 34 \u2192 99");
    auto* part = window->findChild<QLabel*>("lblStatusUnsaved");
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->isVisible());
    // The tooltip gives each change its own line, while the label joins them with commas.
    EXPECT_EQ(part->toolTip().toStdString(),
        "3 unsaved changes:\nChrono Power 12 \u2192 50\nChrono Auto Revive " + ar + " \u2192 "
            + arNow + "\nLucca Power 34 \u2192 99");
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(part);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->text(QAccessible::Name), part->text());

    // Undone by hand, a change leaves the list.
    Type(Ctl::txtPower, 0, "12");
    QTest::mouseClick(Find<QPushButton>(Ctl::cmdAR, 0), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(unsaved(), "1 unsaved change: Lucca Power 34 \u2192 99");

    // A save empties the list, hides the label and writes 99 to the file.
    Save();
    EXPECT_EQ(unsaved(), "");
    EXPECT_FALSE(part->isVisible());
    EXPECT_EQ(ReadState(path).At(power(2)), 99);

    Type(Ctl::txtPower, 2, "1");
    // Changes are now measured from the saved 99, not from the first load's 34.
    EXPECT_EQ(unsaved(), "1 unsaved change: Lucca Power 99 \u2192 1");
    // Reopening the file drops the edit.
    Open(path);
    EXPECT_EQ(unsaved(), "");
}

TEST_F(StatusTest, ARefusedSaveListsEveryFieldAndFocusesTheFirst)
{
    const std::string path = StateFile("a.zs1");
    Open(path);
    const auto before = fixture::ReadBytes(path);
    // Set from code, as a paste would leave them: the input rules let these through.
    Ui().SetText(Ctl::txtHPL, 3, "12a");
    Ui().SetText(Ctl::txtMPL, 5, "x");
    // Another tab is selected first, so that the check for tab 4 afterwards shows the save moved
    // to Robo's page.
    Ui().SelectTab(Ctl::tbsOptions, 1);
    Save();

    // One message lists the fields in order with their tab, label, text and allowed range, and the
    // file is left as it was.
    ASSERT_EQ(MessageTitles(), std::vector<std::string>{workflow::kCannotSaveTitle});
    EXPECT_EQ(dialogs.shown.front().message.text,
        "2 fields cannot be saved:\n"
        "On the \"Robo\" tab, \"HP: (left box)\" holds \"12a\", which is not a whole number from 0 "
        "to 65535.\n"
        "On the \"Ayla\" tab, \"MP: (left box)\" holds \"x\", which is not a whole number from 0 "
        "to "
        "65535.\n"
        "Nothing was saved; the file is unchanged.");
    EXPECT_EQ(fixture::ReadBytes(path), before);
    // The status line names the first field and counts the rest.
    EXPECT_TRUE(Result().starts_with("Save refused: Robo HP: (left box) holds \"12a\""))
        << Result();
    EXPECT_TRUE(Result().ends_with(", and 1 more field")) << Result();

    // The first refused field is brought into view and focused, with its whole text selected so
    // that typing replaces it.
    auto* first = Find<QLineEdit>(Ctl::txtHPL, 3);
    EXPECT_EQ(Ui().SelectedTab(Ctl::tbsOptions), 4);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(first->selectedText(), "12a");
}

TEST_F(StatusTest, FieldsTheSaveWouldRefuseAreMarkedWithoutTouchingTheirText)
{
    // Nothing is refused while no file is open: every field is empty then.
    QCoreApplication::processEvents();
    // The event pass lets any pending marking settle before the empty field is checked.
    EXPECT_EQ(Refusal(Ctl::txtHPL, 0), "");

    Open(StateFile("a.zs1"));
    Type(Ctl::txtHPL, 0, "12a");
    EXPECT_EQ(Refusal(Ctl::txtHPL, 0), "a whole number from 0 to 65535");
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtHPL, 0)->toolTip(), "a whole number from 0 to 65535");
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtHPL, 0)->text(), "12a");
    // Only the field with bad text is marked; its neighbour is not.
    EXPECT_EQ(Refusal(Ctl::txtHPR, 0), "");

    // Text set from code is marked too, once the event loop has run.
    Ui().SetText(Ctl::txtLevel, 1, "2.5e");
    QCoreApplication::processEvents();
    EXPECT_EQ(Refusal(Ctl::txtLevel, 1), "a whole number from 0 to 255");

    // Valid text clears both the marking and the tooltip.
    Type(Ctl::txtHPL, 0, "123");
    EXPECT_EQ(Refusal(Ctl::txtHPL, 0), "");
    EXPECT_EQ(Find<QLineEdit>(Ctl::txtHPL, 0)->toolTip(), "");
}

TEST_F(StatusTest, SwitchesDescribeTheirStateToAssistiveTechnology)
{
    Open(StateFile("a.zs1"));
    for (auto [c, i] : {
             std::pair{Ctl::cmdAR,    0 },
             {Ctl::cmdAR,    6 },
             {Ctl::cmdEpoch, -1},
             {Ctl::cmdOnOff, -1}
    }) {
        auto* button = Find<QPushButton>(c, i);
        const QString name = button->accessibleName();
        // The description is checked before each of two presses, so it must track the caption in
        // both states. The page is shown again before each click.
        for (int press = 0; press < 2; ++press) {
            EXPECT_EQ(button->accessibleDescription(), button->text()) << ui::ElementName(c, i);
            ShowPageOf(c, i);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Pressing changes the description, never the name.
        EXPECT_EQ(button->accessibleName(), name);
    }
    EXPECT_EQ(Find<QPushButton>(Ctl::cmdAR, 0)->accessibleName(), "Chrono Auto Revive");
}

TEST_F(StatusTest, ClosedListsNeverShowTwoEntriesAlike)
{
    // At the window's own width, and narrower, as a larger font would leave them. Entries the
    // game itself names alike (Ayla's three "Fist") stay alike.
    for (auto* box : window->findChildren<ui::qt::DropDown*>()) {
        const int width = box->width();
        for (int percent : {100, 75}) {
            // Checks the widths at 100% and at 75% of the box's starting width.
            box->resize(width * percent / 100, box->height());
            std::map<QString, QString> seen;  // closed text -> entry
            for (int k = 0; k < box->count(); ++k) {
                // emplace keeps the first entry for each closed text. A second entry with the same
                // closed text passes only if its full text is the same.
                const auto [at, added] = seen.emplace(box->ClosedText(k), box->itemText(k));
                EXPECT_TRUE(added || at->second == box->itemText(k))
                    << box->objectName().toStdString() << " at " << percent
                    << "%: " << box->ClosedText(k).toStdString();
            }
        }
    }
}

TEST_F(StatusTest, TheOpenDialogOffersTheZsnesStatesFirstThenTheOthersAndAllFiles)
{
    dialogs.nextFileName = {};
    window->findChild<QAction*>("mnuFileOpen")->trigger();
    const QStringList filters = dialogs.lastFilter.split(";;");
    ASSERT_GE(filters.size(), 3);
    // The first filter is the ZSNES one and the last accepts every file.
    EXPECT_EQ(filters.front(), "Zsnes Save State Files (*.zs*)");
    EXPECT_EQ(filters.back(), "All files (*)");
    // Each emulator's usual file names are offered by one filter or another.
    auto offered = [&filters](const QString& name) {
        for (const QString& filter : filters) {
            // section takes what follows the last '(' and chopped drops the ')'. For example,
            // "Zsnes Save State Files (*.zs*)" gives "*.zs*".
            const QString patterns = filter.section('(', -1).chopped(1);
            for (const QString& pattern : patterns.split(' ', Qt::SkipEmptyParts))
                if (filter != filters.back()
                    && QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                           .match(name)
                           .hasMatch())
                    return true;
        }
        return false;
    };
    for (const char* name : {"game.zst", "game.zs1", "game.000", "game.frz", "game.state",
             "game.state3", "game.state.auto"})
        EXPECT_TRUE(offered(name)) << name;
    EXPECT_FALSE(offered("game.txt"));
}

TEST_F(StatusTest, TheCaptionStopsWhileMinimisedAndGoesOnFromWhereItWas)
{
    // The page that holds the caption is not showing yet, so the caption does not scroll.
    EXPECT_FALSE(window->CaptionScrolling()) << "its page is not in view";
    ShowPageOf(Ctl::lblScroll, -1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->CaptionScrolling());
    window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->CaptionScrolling());
    // The position is taken while minimised. It must not move over three scroll intervals, and
    // after restoring it scrolls on from the same place.
    const int left = Ui().Left(Ctl::lblScroll, -1);
    QTest::qWait(3 * ui::kScrollInterval);
    EXPECT_EQ(Ui().Left(Ctl::lblScroll, -1), left);
    window->showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->CaptionScrolling());
    EXPECT_EQ(Ui().Left(Ctl::lblScroll, -1), left);
}

TEST_F(StatusTest, TheCaptionPausesOnAClickOrSpaceAndStopsWithItsPageOutOfView)
{
    auto* caption = Find<QLabel>(Ctl::lblScroll);
    ShowPageOf(Ctl::lblScroll, -1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->CaptionScrolling());

    // A click pauses the caption and gives it focus, which lets Space toggle it afterwards.
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_FALSE(window->CaptionScrolling());
    const int left = Ui().Left(Ctl::lblScroll, -1);
    QTest::qWait(3 * ui::kScrollInterval);
    EXPECT_EQ(Ui().Left(Ctl::lblScroll, -1), left);
    EXPECT_TRUE(caption->hasFocus());
    QTest::keyClick(caption, Qt::Key_Space);
    EXPECT_TRUE(window->CaptionScrolling());
    QTest::keyClick(caption, Qt::Key_Space);
    EXPECT_FALSE(window->CaptionScrolling());
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_TRUE(window->CaptionScrolling());

    // Another tab of its strip stops it; its own tab again starts it.
    ShowPageOf(Ctl::txtSilver, -1);
    // With txtSilver's page showing, selecting tab 1 of tbsMisc2 moves away from the caption's
    // page.
    Ui().SelectTab(Ctl::tbsMisc2, 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->CaptionScrolling());
    ShowPageOf(Ctl::lblScroll, -1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->CaptionScrolling());
}

TEST_F(StatusTest, AssistiveTechnologyReadsEachControlByItsLabelAndOnlyThePagesInView)
{
    Open(StateFile("a.zs1"));
    const std::vector<std::pair<Ctl, const char*>> chrono = {
        {Ctl::cboNameFace,     "Chrono Name & Face"          },
        {Ctl::txtLevel,        "Chrono Level"                },
        {Ctl::txtHPL,          "Chrono HP (left box)"        },
        {Ctl::txtHPR,          "Chrono HP (right box)"       },
        {Ctl::txtMPL,          "Chrono MP (left box)"        },
        {Ctl::txtMPR,          "Chrono MP (right box)"       },
        {Ctl::txtPower,        "Chrono Power"                },
        {Ctl::txtStamina,      "Chrono Stamina"              },
        {Ctl::txtSpeed,        "Chrono Speed"                },
        {Ctl::txtMagic,        "Chrono Magic"                },
        {Ctl::txtHit,          "Chrono Hit"                  },
        {Ctl::txtEvade,        "Chrono Evade"                },
        {Ctl::txtMDef,         "Chrono M. Def."              },
        {Ctl::cboHelmet,       "Chrono Helmet"               },
        {Ctl::cboArmor,        "Chrono Armor"                },
        {Ctl::cboWeaponChrono, "Chrono Weapon"               },
        {Ctl::cboAcc,          "Chrono Access."              },
        {Ctl::txtTPN,          "Chrono Tech Points Needed"   },
        {Ctl::chkExp,          "Chrono Max Experience Ponits"},
        {Ctl::cmdAR,           "Chrono Auto Revive"          },
    };
    for (const auto& [c, name] : chrono) {
        SCOPED_TRACE(name);
        // Array controls are read at element 0, Chrono's slot; other controls use -1.
        QWidget* widget = Ui().Widget(c, ui::IsArray(c) ? 0 : -1);
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(a11y, nullptr);
        EXPECT_EQ(a11y->text(QAccessible::Name).toStdString(), name);
        EXPECT_FALSE(a11y->state().invisible);
        // Drop-downs must report the combo box role and their current entry. Line edits must
        // report their text both as the value and through the text interface.
        if (auto* list = qobject_cast<QComboBox*>(widget)) {
            EXPECT_EQ(a11y->role(), QAccessible::ComboBox);
            EXPECT_EQ(a11y->text(QAccessible::Value), list->currentText());
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(a11y->text(QAccessible::Value), edit->text());
            ASSERT_NE(a11y->textInterface(), nullptr);
            // Reads up to 100 characters, enough for these short fields.
            EXPECT_EQ(a11y->textInterface()->text(0, 100), edit->text());
        }
    }
    // Another character's page is not in view, nor anything on it.
    for (Ctl c : {Ctl::picOptions, Ctl::txtPower, Ctl::cboHelmet, Ctl::chkExp}) {
        // Slot 2's page is not showing, so its controls must read as invisible.
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(Ui().Widget(c, 2));
        EXPECT_TRUE(a11y->state().invisible) << ui::ElementName(c, 2);
    }
    // Showing slot 2's page flips visibility: its field becomes visible and slot 0's becomes
    // invisible.
    ShowPageOf(Ctl::txtPower, 2);
    EXPECT_FALSE(
        QAccessible::queryAccessibleInterface(Ui().Widget(Ctl::txtPower, 2))->state().invisible);
    EXPECT_TRUE(
        QAccessible::queryAccessibleInterface(Ui().Widget(Ctl::txtPower, 0))->state().invisible);

    // A text the save would refuse: said in the description (and, where Qt has it, the state).
    Type(Ctl::txtHPL, 2, "1x");
    QAccessibleInterface* refused
        = QAccessible::queryAccessibleInterface(Ui().Widget(Ctl::txtHPL, 2));
    // The refusal reaches assistive technology as the description.
    EXPECT_EQ(refused->text(QAccessible::Description), "a whole number from 0 to 65535");
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    EXPECT_TRUE(refused->state().invalidEntry);
#endif
    Type(Ctl::txtHPL, 2, "12");
    // Valid text clears the description again.
    EXPECT_EQ(refused->text(QAccessible::Description), "");

    // The caption reads as its whole text.
    QAccessibleInterface* caption
        = QAccessible::queryAccessibleInterface(Ui().Widget(Ctl::lblScroll, -1));
    // The scrolling caption reads as its full text, not the part currently in view.
    EXPECT_EQ(caption->text(QAccessible::Name), "~ Valdane Save State Editor v1.01 ~");
}

}  // namespace
}  // namespace valdane::qttest
