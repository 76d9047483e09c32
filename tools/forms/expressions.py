"""Conditions, written with Python's operators: (mode == 1) & ~(low > high)."""

from forms.ifr import Op, number, opcode, words


class Expression:
    """Opcodes in postfix order."""

    def __init__(self, code):
        self.code = code

    def _binary(self, op, other):
        other = other.code if isinstance(other, Expression) else opcode(Op.UINT64, number(other, 8))
        return Expression(self.code + other + opcode(op))

    def __and__(self, other):
        return self._binary(Op.AND, other)

    def __or__(self, other):
        return self._binary(Op.OR, other)

    def __gt__(self, other):
        return self._binary(Op.GREATER_THAN, other)

    def __mul__(self, other):
        return self._binary(Op.MULTIPLY, other)

    def __invert__(self):
        return Expression(self.code + opcode(Op.NOT))


class QuestionValue(Expression):
    """A question, as an operand."""

    def __init__(self, question_id):
        super().__init__(opcode(Op.QUESTION_REF1, words(question_id)))
        self.id = question_id

    def __eq__(self, other):
        if isinstance(other, QuestionValue):
            return Expression(opcode(Op.EQ_ID_ID, words(self.id, other.id)))
        return Expression(opcode(Op.EQ_ID_VAL, words(self.id, other)))

    def __ne__(self, other):
        return ~(self == other)

    def is_one_of(self, *values):
        return Expression(opcode(Op.EQ_ID_VAL_LIST, words(self.id, len(values), *values)))


ALWAYS = Expression(opcode(Op.TRUE))
