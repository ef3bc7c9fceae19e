"""feedzone.report gives the bytes of feedzone-cli's report file, with either
decimal separator; a run that does not complete raises RunError with the
CLI's ending, words and what its file holds."""

import pytest

import feedzone

COMPLETED = [
    {},
    {"N": 60, "LD": 12.5},
    {"D": 4.25, "H": 0.8, "S": 4.0, "b": 0.5, "PR": 10, "fba": 0.3, "fbc": 0.6, "fs": 0.2},
    {"N": 1e-5, "PR": 1.0},
    {"D": 123456.789, "S": 100000, "H": 1.5e-3},
    {"fs": -0.1},
    {"N": 1e-320},
]


def cli_options(params):
    return [text for name, value in params.items() for text in (f"{'-' if len(name) == 1 else '--'}{name}", repr(value))]


def cli_report(cli, tmp_path, params, locale="C.UTF-8"):
    result = cli.run("report", "--output", "result.txt", *cli_options(params), locale=locale, cwd=tmp_path, check=False)
    path = tmp_path / "result.txt"
    return result, path.read_bytes() if path.exists() else None


@pytest.mark.parametrize("params", COMPLETED, ids=[repr(p) for p in COMPLETED])
def test_the_bytes_of_the_clis_report(cli, tmp_path, params):
    result, expected = cli_report(cli, tmp_path, params)
    assert result.returncode == 0
    if b"warning" in result.stderr:
        with pytest.warns(feedzone.OutsideRangeWarning) as warned:
            actual = feedzone.report(**params)
        assert str(warned[0].message) == result.stderr.decode().removeprefix("feedzone-cli: warning: ").rstrip("\n")
    else:
        actual = feedzone.report(**params)
    assert actual == expected


def test_the_comma_of_a_german_locale(cli, tmp_path):
    params = {"N": 60.5, "fbc": 0.625}
    result, expected = cli_report(cli, tmp_path, params, locale="de_DE.UTF-8")
    assert result.returncode == 0 and b"=  60,5\r\n" in expected, "feedzone-cli writes the German locale's comma"
    assert feedzone.report(**params, decimal_separator=",") == expected
    assert feedzone.report(**params) == cli_report(cli, tmp_path, params)[1] != expected


def test_the_default_report_is_the_golden_file(source_dir):
    assert feedzone.report() == (source_dir / "tests" / "data" / "default_report.txt").read_bytes()


@pytest.mark.parametrize("params, ending, status", [
    ({"LD": 0.74}, "case 1 negative", 5),
    ({"LD": 0.7}, "invalid operation in case 1", 6),
    ({"H": 3.25}, "division by zero in geometry", 6),
    ({"N": 1e308}, "overflow in case 1", 6),
])
def test_runs_that_stop_raise_the_clis_ending(cli, tmp_path, params, ending, status):
    result, left = cli_report(cli, tmp_path, params)
    assert result.returncode == status
    with pytest.raises(feedzone.RunError) as stopped:
        feedzone.report(**params)
    assert stopped.value.ending == ending
    assert str(stopped.value) == result.stderr.decode().removeprefix("feedzone-cli: ").rstrip("\n")
    assert str(stopped.value).startswith(stopped.value.reason + " (")
    assert stopped.value.reason == feedzone.explain(**params) != ""
    assert stopped.value.partial == left
    assert (left is None) == (ending == "case 1 negative")


def test_values_no_field_holds_are_refused():
    with pytest.raises(ValueError, match=r"^input rejected: N: 'nan' is not a decimal number with '\.' as decimal"):
        feedzone.report(N=float("nan"))
    with pytest.raises(ValueError, match=r"^input rejected: PR: '-inf' is not a decimal number with ',' as decimal"):
        feedzone.report(PR=float("-inf"), decimal_separator=",")
    with pytest.raises(ValueError, match="decimal_separator must be '.' or ','"):
        feedzone.report(decimal_separator=";")
