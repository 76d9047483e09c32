"""A framed box of the text screen, read off a screenshot: its frame, and where it holds text."""

import numpy

BOX_BLUE = (0, 0, 152)
FIELD_GREY = (152, 152, 152)
INK = (255, 255, 255)
CELL_WIDTH, CELL_HEIGHT = 8, 19

# Latin languages first; the rest are drawn from the board's glyphs.
LANGUAGES = ["en-US", "fr-FR", "de-DE", "es-ES", "ru-RU", "zh-CN", "zh-TW", "ja-JP", "ko-KR"]


class TextBox:
    """The blue box on the screen. Rows count in cells from its top, where the frame runs."""

    def __init__(self, screen):
        pixels = numpy.asarray(screen.convert("RGB"))
        blue = numpy.all(pixels == BOX_BLUE, axis=2)
        self.ink = numpy.all(pixels == INK, axis=2)
        self.field = numpy.all(pixels == FIELD_GREY, axis=2)
        rows, columns = numpy.nonzero(blue)
        if not rows.size:
            raise ValueError("no box on the screen")
        self.top, self.bottom = rows.min(), rows.max() + 1
        self.left, self.right = columns.min(), columns.max() + 1
        self.rows = (self.bottom - self.top) // CELL_HEIGHT
        # The scanlines of the bottom edge are those of every horizontal line of the frame.
        bottom_row = self._band(self.rows - 1)
        self.edge_lines = numpy.nonzero(bottom_row.sum(axis=1) > (self.right - self.left) // 2)[0]
        middle = self._band(self.rows // 2)
        verticals = numpy.nonzero(middle.all(axis=0))[0]
        if verticals.size < 2:
            raise ValueError("no frame at the box's sides")
        self.left_edge, self.right_edge = verticals.min(), verticals.max()

    @classmethod
    def find(cls, screen):
        """The box, or None while there is none."""
        try:
            return cls(screen)
        except ValueError:
            return None

    def _band(self, row):
        top = self.top + row * CELL_HEIGHT
        return self.ink[top:top + CELL_HEIGHT, self.left:self.right]

    def has_field(self):
        """Whether an entry field is open in the box."""
        return bool(self.field[self.top:self.bottom, self.left:self.right].any())

    def text_columns(self, row):
        """How many pixel columns between the frame's sides have ink of the row's text."""
        band = self._band(row).copy()
        if row in (0, self.rows - 1):
            band[self.edge_lines, :] = False
        inside = band[:, self.left_edge + CELL_WIDTH // 2:self.right_edge - CELL_WIDTH // 2]
        return int(inside.any(axis=0).sum())

    def frame_is_whole(self):
        """Each row meets the right side, and the top edge runs on into its corner."""
        right_side = [self._band(row)[:, self.right_edge].any() for row in range(self.rows)]
        top_edge = self._band(0)[self.edge_lines, self.right_edge - CELL_WIDTH:self.right_edge]
        return all(right_side) and top_edge.all()


def shows_entry_field(screen):
    """Whether a box with an open entry field is on the screen."""
    box = TextBox.find(screen)
    return box is not None and box.has_field()
