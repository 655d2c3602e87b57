/*
 * Tests the stroke undo history against a fixed 64 by 48 pattern image. Strokes are recorded,
 * undone, redone and saved, and the tests check the display and base bitmaps, the undo and redo
 * lists, and the modified counter. Each check compares the display with a replay of the base plus
 * the undo list. That replay is built outside the history, so each check stands on its own.
 */
#include "editor/core/bitmap.h"
#include "editor/core/stroke_history.h"
#include "editor_pen_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using editor_test::BytesOf;
using editor_test::Dib;

namespace {

const int kWidth = 64;
const int kHeight = 48;

// Each call builds a fresh DIB, so the base, the display and the expected bytes never share one
// bitmap. The red and green channels vary with x and y, so a stroke changes bytes that can be
// seen.
kesh::win::Bitmap PatternImage()
{
    Dib dib(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            dib.set(x, y, static_cast<std::uint32_t>((x * 29 + y * 7) & 0xFF) << 16 | ((x * 3 + y * 53) & 0xFF) << 8 | 0x80);
    // Hands the bitmap over to the caller, who then owns it.
    return dib.release();
}

// Stroke number i: kinds in turn, each somewhere of its own.
PenPtr NthStroke(const StrokeHistory& history, int i)
{
    // Rows step by 5 and wrap within the image's height, minus the margins. For i = 0 the row is
    // 2, and for i = 9 it is 2 + 45 % 44 = 3, so neighbouring strokes land in different places.
    const int row = 2 + (i * 5) % (kHeight - 4);
    const std::vector<POINT> points = {{2 + i, row}, {kWidth / 2, row + 3}, {kWidth - 3 - i, row}};
    // Cycles highlighter, mosaic and pencil by i % 3, so any run of three strokes covers every
    // kind.
    switch (i % 3) {
    case 0: return editor_test::TrackedStroke({0x00FF00, 3, 1}, kPenHighlighter, history.Display(), points);
    // The mosaic's last setting cycles through 1 to 4 as i grows.
    case 1: return editor_test::TrackedStroke({0, 9, 1 + i % 4}, kPenMosaic, history.Display(), points);
    default: return editor_test::TrackedStroke({RGB(200, 10, 10), 2, 1}, kPenPencil, history.Display(), points);
    }
}

// The base with the undo list applied, made independently of the history.
std::vector<std::uint8_t> Replayed(const StrokeHistory& history)
{
    // Works on a copy of the base, so replaying never touches the history's own bitmaps.
    kesh::win::Bitmap copy;
    EXPECT_TRUE(CopyBitmap(history.Base(), copy));
    for (const PenPtr& stroke : history.UndoList()) {
        stroke->Apply(copy.get());
        // Each stroke gets AfterApply right after Apply, the same order the history is expected to
        // follow.
        stroke->AfterApply();
    }
    return BytesOf(copy.get());
}

class StrokeHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken from a separate PatternImage call, because Reset takes ownership of the bitmap it
        // is given.
        original_ = BytesOf(PatternImage().get());
        ASSERT_TRUE(history_.Reset(PatternImage()));
    }
    void RecordStrokes(int first, int count)
    {
        for (int i = first; i < first + count; ++i)
            ASSERT_TRUE(history_.Record(NthStroke(history_, i))) << i;
    }

    StrokeHistory history_;
    std::vector<std::uint8_t> original_;
};

TEST_F(StrokeHistoryTest, StartsWithTheImageInBothBitmapsAndNothingToUndo)
{
    EXPECT_EQ(original_, BytesOf(history_.Display()));
    EXPECT_EQ(original_, BytesOf(history_.Base()));
    // Equal bytes but different handles: the history holds two separate bitmaps.
    EXPECT_NE(history_.Display(), history_.Base());
    EXPECT_EQ(0, history_.Modified());
    EXPECT_FALSE(history_.CanUndo());
    EXPECT_FALSE(history_.CanRedo());
    EXPECT_FALSE(history_.Undo());
    EXPECT_FALSE(history_.Redo());
    EXPECT_EQ(0, history_.Modified());
}

TEST_F(StrokeHistoryTest, SixteenthStrokeFoldsTheOldestIntoTheBase)
{
    // Fifteen strokes fit without the base changing.
    RecordStrokes(0, 15);
    EXPECT_EQ(original_, BytesOf(history_.Base()));
    const PenPtr oldest = history_.UndoList().front();

    RecordStrokes(15, 1);
    EXPECT_EQ(15u, history_.UndoList().size());
    EXPECT_NE(oldest, history_.UndoList().front());
    EXPECT_EQ(16, history_.Modified());

    // The base is now the image with the oldest stroke.
    kesh::win::Bitmap expected;
    const kesh::win::Bitmap pattern = PatternImage();
    ASSERT_TRUE(CopyBitmap(pattern.get(), expected));
    oldest->Apply(expected.get());
    EXPECT_EQ(BytesOf(expected.get()), BytesOf(history_.Base()));
    EXPECT_NE(original_, BytesOf(history_.Base()));

    // Undo reaches back 15 strokes only, down to the base byte for byte.
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(history_.Undo()) << i;
    // The undo list holds 15 strokes, so a sixteenth undo fails.
    EXPECT_FALSE(history_.Undo());
    EXPECT_EQ(BytesOf(history_.Base()), BytesOf(history_.Display()));
    EXPECT_EQ(15u, history_.RedoList().size());
    // Sixteen records minus fifteen undos gives 1. The folded stroke keeps the picture modified.
    EXPECT_EQ(1, history_.Modified());
}

TEST_F(StrokeHistoryTest, NewStrokeAfterUndoEmptiesTheRedoList)
{
    RecordStrokes(0, 3);
    ASSERT_TRUE(history_.Undo());
    ASSERT_TRUE(history_.Undo());
    EXPECT_TRUE(history_.CanRedo());
    RecordStrokes(3, 1);
    EXPECT_FALSE(history_.CanRedo());
    EXPECT_FALSE(history_.Redo());
    EXPECT_EQ(2u, history_.UndoList().size());
    EXPECT_EQ(Replayed(history_), BytesOf(history_.Display()));
}

TEST_F(StrokeHistoryTest, CounterFollowsStrokesSaveUndoAndRedo)
{
    RecordStrokes(0, 2);
    EXPECT_EQ(2, history_.Modified());
    history_.SetModified(0);  // saved
    ASSERT_TRUE(history_.Undo());
    EXPECT_EQ(-1, history_.Modified());
    ASSERT_TRUE(history_.Redo());
    EXPECT_EQ(0, history_.Modified());
    ASSERT_TRUE(history_.Undo());
    ASSERT_TRUE(history_.Undo());
    // Undoing past the save point drives the counter below zero. A failed undo leaves it
    // unchanged.
    EXPECT_EQ(-2, history_.Modified());
    EXPECT_FALSE(history_.Undo());
    EXPECT_EQ(-2, history_.Modified());
}

// Walks of new strokes (N), saves (S, as the view marks one), undos (U) and
// redos (R) from the opened picture; after each step the picture is
// modified (*) or the one in the file (.).
TEST_F(StrokeHistoryTest, ModifiedExactlyWhileThePictureIsNotTheSavedOne)
{
    struct Walk {
        const char* steps;
        const char* modified;
    };
    // In "NSUN", simple counting would end at 1 - 1 + 1 = 0. The expected result is still
    // modified, because the saved picture can no longer be reached.
    const Walk walks[] = {
        {"NSUR", "*.*."},
        {"NSUN", "*.**"},
        {"NSUNUR", "*.****"},
        {"NNSUUN", "**.***"},
        {"NNSUURN", "**.****"},
        {"NSUNS", "*.**."},
        {"NSUNSUR", "*.**.*."},
        {"NSNUN", "*.*.*"},
        {"NUNS", "*.*."},
    };
    for (const Walk& walk : walks) {
        // Each walk starts again from the opened picture with no history.
        ASSERT_TRUE(history_.Reset(PatternImage()));
        int next = 0;
        for (int i = 0; walk.steps[i]; ++i) {
            switch (walk.steps[i]) {
            case 'N': ASSERT_TRUE(history_.Record(NthStroke(history_, next++))); break;
            case 'S': history_.SetModified(0); break;
            case 'U': ASSERT_TRUE(history_.Undo()); break;
            default: ASSERT_TRUE(history_.Redo()); break;
            }
            // Compares only zero against non-zero, not the counter's exact value.
            EXPECT_EQ(walk.modified[i] == '*', history_.Modified() != 0) << walk.steps << " step " << i;
        }
    }
}

TEST_F(StrokeHistoryTest, PansEmptyHandlesAndStrokesWithoutPointsAreNotRecorded)
{
    const std::vector<POINT> pan = {{1, 1}, {30, 30}};
    // A hand stroke only pans the view, so there is nothing to record.
    EXPECT_FALSE(history_.Record(editor_test::TrackedStroke({0, 1, 1}, kPenHand, history_.Display(), pan)));
    EXPECT_FALSE(history_.Record(PenPtr()));
    EXPECT_FALSE(history_.Record(MakePen({0, 3, 1}, kPenPencil)));
    EXPECT_FALSE(history_.CanUndo());
    EXPECT_EQ(0, history_.Modified());
    EXPECT_EQ(original_, BytesOf(history_.Display()));
}

TEST_F(StrokeHistoryTest, NothingIsRecordedWithoutAnImage)
{
    StrokeHistory empty;
    // Reset with no bitmap fails, so Record then has no image to work on.
    EXPECT_FALSE(empty.Reset(kesh::win::Bitmap()));
    Dib scratch(10, 10);
    EXPECT_FALSE(empty.Record(editor_test::TrackedStroke({0, 3, 1}, kPenHighlighter, scratch.get(), {{2, 2}})));
    EXPECT_EQ(0, empty.Modified());
}

// Any mix of strokes, undos and redos keeps display = base + undo list,
// and undo + redo never exceed the limit.
TEST_F(StrokeHistoryTest, DisplayIsAlwaysTheBaseWithTheUndoListApplied)
{
    const char* steps = "RRRUURRRRRRRRRRRRRRRUUUUURRURUUUUUUUUUUUUUUUUUURRRRRRRRRRRRRRRRRRRRR";
    int next = 0;
    for (const char* s = steps; *s; ++s) {
        // Redoes only when another R follows, a redo is available, and next is a multiple of 4.
        // Otherwise it records the next stroke, which also empties the redo list.
        if (*s == 'R' && *(s + 1) == 'R' && history_.CanRedo() && next % 4 == 0)
            history_.Redo();
        else if (*s == 'R')
            ASSERT_TRUE(history_.Record(NthStroke(history_, next++)));
        else
            history_.Undo();
        // Holds after every step, whether undo, redo or record.
        ASSERT_LE(history_.UndoList().size() + history_.RedoList().size(), StrokeHistory::kMaxUndo);
        ASSERT_EQ(Replayed(history_), BytesOf(history_.Display())) << "step " << (s - steps);
    }
}

TEST_F(StrokeHistoryTest, UndoRebuildsIntoTheSameDisplayBitmap)
{
    RecordStrokes(0, 4);
    // Undo rebuilds into the existing display handle, so a view holding that handle stays valid.
    const HBITMAP display = history_.Display();
    ASSERT_TRUE(history_.Undo());
    ASSERT_TRUE(history_.Redo());
    ASSERT_TRUE(history_.Undo());
    EXPECT_EQ(display, history_.Display());
}

}  // namespace
