// The registry file of our layer through the Win32 calls, on files made to
// be large in one direction: many keys (one DWORD each), many values in one
// key, and one key many levels deep. "Read" opens a key, which reads and
// parses the file; "Save" is the host's OK: create or open the key, set
// three DWORDs, close it. Each benchmark reports the file's size after the
// run ("bytes").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Win32.h"

namespace {

enum class Shape { Keys, Values, Depth };

std::string Folder() {
  static std::string dir = [] {
    char pattern[] = "/tmp/tesra-registry-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    std::string d = pattern;
    setenv("XDG_CONFIG_HOME", d.c_str(), 1);
    mkdir((d + "/tesra").c_str(), 0700);
    return d;
  }();
  return dir;
}

std::string File() {
  return Folder() + "/tesra/registry.reg";
}

// Writes the file for `shape` of size n; returns the path of the key that
// the benchmark opens.
std::string MakeFile(Shape shape, int n) {
  std::string text = "REGEDIT4\n";
  std::string key;
  char line[96];
  switch (shape) {
    case Shape::Keys:
      for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "\n[HKEY_CURRENT_USER\\Software\\Bench\\Key%06d]\n", i);
        text += line;
        text += "\"Value\"=dword:00000001\n";
      }
      key = "Software\\Bench\\Key000000";
      break;
    case Shape::Values:
      text += "\n[HKEY_CURRENT_USER\\Software\\Bench]\n";
      for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "\"Value%06d\"=dword:%08x\n", i, i);
        text += line;
      }
      key = "Software\\Bench";
      break;
    case Shape::Depth:
      key = "k";
      for (int i = 1; i < n; ++i) key += "\\k";
      text += "\n[HKEY_CURRENT_USER\\" + key + "]\n\"Value\"=dword:00000001\n";
      break;
  }
  std::ofstream(File(), std::ios::binary | std::ios::trunc) << text;
  return key;
}

long FileBytes() {
  struct stat st;
  return stat(File().c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

void Read(benchmark::State& state, Shape shape) {
  const std::string key = MakeFile(shape, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    HKEY h;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) {
      state.SkipWithError("open failed");
      break;
    }
    RegCloseKey(h);
  }
  state.counters["bytes"] = static_cast<double>(FileBytes());
}

void Save(benchmark::State& state, Shape shape) {
  const std::string key = MakeFile(shape, static_cast<int>(state.range(0)));
  DWORD value = 0;
  for (auto _ : state) {
    HKEY h;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &h, nullptr) != ERROR_SUCCESS) {
      state.SkipWithError("create failed");
      break;
    }
    ++value;
    for (const char* name : {"Opaque", "Cube", "Rotate3D"})
      RegSetValueExA(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    RegCloseKey(h);
  }
  state.counters["bytes"] = static_cast<double>(FileBytes());
}

void ReadKeys(benchmark::State& s) {
  Read(s, Shape::Keys);
}
void ReadValues(benchmark::State& s) {
  Read(s, Shape::Values);
}
void ReadDepth(benchmark::State& s) {
  Read(s, Shape::Depth);
}
void SaveKeys(benchmark::State& s) {
  Save(s, Shape::Keys);
}
void SaveValues(benchmark::State& s) {
  Save(s, Shape::Values);
}
void SaveDepth(benchmark::State& s) {
  Save(s, Shape::Depth);
}

}  // namespace

BENCHMARK(ReadKeys)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadValues)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadDepth)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveKeys)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveValues)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveDepth)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
  return 0;
}
