// Export speed of the 100 x 100 round layout at 1920 x 1080: the DXF and HPGL writers (each
// replays the picture on the screen too) against writing the same bytes from memory in one
// pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/dxf.h"
#include "formats/hpgl.h"
#include "formats/output_file.h"
#include "model/traversal.h"
#include "picture.h"
#include "platform/window.h"

namespace {

std::string ScratchPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/raskroy_bench_" + name;
}

// One export into the scratch file; its size in bytes.
long Export(bool (*writer)(OutputFile&, std::string&), const std::string& path) {
  // The HPGL writer first asks for the pen thicknesses and the pass offset: Esc and Enter
  // keep them as they are. Any other writer would read an Esc waiting in the queue as a stop.
  if (writer == WritePlt) PushKeyByte(27), PushKeyByte(13);
  StartOutput();
  std::FILE* stream = std::fopen(path.c_str(), "wb");
  OutputFile f;
  AttachOutputFile(stream, f);
  std::string extra;
  writer(f, extra);
  FinishOutputFile(f);  // the rest written, and the stream closed
  return long(f.Written);
}

void BM_Export(benchmark::State& state, bool (*writer)(OutputFile&, std::string&), const char* name) {
  StartPicture(2, 100, 100);
  const std::string path = ScratchPath(name);
  long bytes = 0;
  for (auto _ : state) bytes = Export(writer, path);
  state.SetBytesProcessed(state.iterations() * bytes);
  std::remove(path.c_str());
}

// The bytes of the export written again from memory, with one fwrite into a fresh file.
void BM_RawWrite(benchmark::State& state, bool (*writer)(OutputFile&, std::string&), const char* name) {
  StartPicture(2, 100, 100);
  const std::string path = ScratchPath(name);
  Export(writer, path);
  std::vector<char> bytes;
  {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::fseek(in, 0, SEEK_END);
    bytes.resize(size_t(std::ftell(in)));
    std::fseek(in, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) state.SkipWithError("read");
    std::fclose(in);
  }
  for (auto _ : state) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
  std::remove(path.c_str());
}

void BM_ExportDxfRound100x100(benchmark::State& state) { BM_Export(state, WriteDxf, "export.dxf"); }
void BM_ExportHpglRound100x100(benchmark::State& state) { BM_Export(state, WritePlt, "export.plt"); }
void BM_RawWriteDxfRound100x100(benchmark::State& state) { BM_RawWrite(state, WriteDxf, "raw.dxf"); }
void BM_RawWriteHpglRound100x100(benchmark::State& state) { BM_RawWrite(state, WritePlt, "raw.plt"); }
BENCHMARK(BM_ExportDxfRound100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHpglRound100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteDxfRound100x100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteHpglRound100x100)->Unit(benchmark::kMillisecond);

}  // namespace
