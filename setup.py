"""The extension feedzone._core, built by CMake from the project's sources:
the target feedzone_python in a configuration of the core and the module
alone (no window, no feedzone-cli, no tests), for the interpreter that runs
this build. pyproject.toml holds everything else."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version():
    """The version in the project() call of CMakeLists.txt, the program's own."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(\s*Feedzone\s+VERSION\s+([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """Configures the project once per build folder, builds the module's
    target, and puts the shared object where setuptools packs it."""

    def build_extension(self, extension):
        import pybind11

        build_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
        cmake = shutil.which("cmake") or "cmake"
        configure = [
            cmake, "-S", str(ROOT), "-B", str(build_dir),
            "-DCMAKE_BUILD_TYPE=Release",
            f"-DPython3_EXECUTABLE={sys.executable}",
            f"-Dpybind11_DIR={pybind11.get_cmake_dir()}",
            "-DFEEDZONE_BUILD_PYTHON=ON",
            "-DFEEDZONE_BUILD_CLI=OFF",
            "-DFEEDZONE_BUILD_GUI=OFF",
            "-DFEEDZONE_BUILD_PAGE=OFF",
            "-DFEEDZONE_BUILD_TESTS=OFF",
            "-DFEEDZONE_BUILD_BENCH=OFF",
            "-DFEEDZONE_BUILD_FUZZERS=OFF",
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        if not (build_dir / "CMakeCache.txt").exists():
            subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run([cmake, "--build", str(build_dir), "--target", "feedzone_python", "--parallel", jobs], check=True)
        target = pathlib.Path(self.get_ext_fullpath(extension.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(build_dir / "python" / "feedzone" / target.name, target)


setup(
    version=project_version(),
    ext_modules=[Extension("feedzone._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
