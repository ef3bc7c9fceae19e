"""The exceptions and the warning of the package."""


class NoSolution(ValueError):
    """No value of the parameter in the range reaches the target; the message
    says what the case reaches there and what the scan passed over."""


class RunError(Exception):
    """A run that did not complete: Case 1 negative or an arithmetic fault.

    ending: the run status, as "case 1 negative" or "invalid operation in case 1".
    reason: the explanation of the ending.
    partial: the bytes the window's report file holds after the run, or None
    where the run removed it (after a negative Case 1).
    """

    def __init__(self, message, *, ending, reason, partial):
        super().__init__(message)
        self.ending = ending
        self.reason = reason
        self.partial = partial


class OutsideRangeWarning(UserWarning):
    """A completed run whose parameter set lies outside the model's physical
    range: its numbers describe nothing physical."""
