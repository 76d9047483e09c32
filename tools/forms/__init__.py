"""The form language: a declarative description of setup forms, and its compiler.

    csm = OneOf("Launch CSM", SETUP[436], {"Auto": 0, "Enabled": 1, "Disabled": 2}, help="...")
    Form(10090, "CSM", [csm, SuppressIf(csm == 2, [...])])

One description gives the IFR package, the setup-data section and the default stores. The driver
reuses a built-in page whenever the package's length is unchanged, so they must never drift apart.
"""

from forms.expressions import ALWAYS
from forms.formset import Form, FormSet
from forms.special import Special, SpecialRecord
from forms.statements import (
    Access, Action, Checkbox, Clock, Date, DisableIf, Display, Goto, GrayOutIf, InconsistentIf,
    NoSubmitIf, Numeric, OneOf, OrderedList, Password, ResetButton, String, Subtitle, SuppressIf,
    Text, Time,
)
from forms.strings import Pinned, Verbatim
from forms.variables import Lifetime, Store, Variable
