// Backs up a database of about 200 MB (made once in /tmp/quarv_bench_backup)
// through ARQUIVEX's run of one entry (company query, backup, ".log",
// generation record and report), through FazerBackup alone (services manager,
// verbose output kept and saved to the ".log") and through
// "gbak -b -se service_mgr", all on the local (embedded) engine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "backup/BackupData.h"
#include "common/FBUtils.h"
#include "common/Funcoes.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/os/Process.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "bench/tamanho.h"

namespace {

// Kept between runs by hand (a database of 190 MB takes a while); the
// suite's smoke run makes its small one in its own temporary folder.
const std::string kPasta = bench::Fumaca() ? std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                                 "/quarv_bench_backup_fumaca"
                                           : "/tmp/quarv_bench_backup";
const std::string kBanco = kPasta + "/bench.fdb";
const std::uintmax_t kTamanhoMinimo = static_cast<std::uintmax_t>(bench::Tamanho(190)) * 1024 * 1024;
// Marks a database that holds the company row ARQUIVEX reads.
const std::string kMarcaEmpresa = kPasta + "/bench.fdb.empresa";

// The company row, added by a process of its own so that this one does not
// hold the file that gbak opens next.
void GarantirEmpresa() {
    if (std::filesystem::exists(kMarcaEmpresa)) return;
    const std::string script = kPasta + "/empresa.sql";
    rtl::WriteFileBytes(script,
                        "create table PARAMETROS (EMPRESA integer not null, CNPJ varchar(18));\n"
                        "insert into PARAMETROS values (1, '12.345.678/0001-95');\ncommit;\n");
    const auto r = os::RunProgram("isql-fb", {"-q", "-user", "SYSDBA", "-password", "masterkey", "-i", script, kBanco});
    if (r.ExitCode == 0) rtl::WriteFileBytes(kMarcaEmpresa, "");
}

void Preparar() {
    static bool pronto = false;
    if (pronto) return;
    pronto = true;
    std::filesystem::create_directories(kPasta + "/lock");
    setenv("FIREBIRD_LOCK", (kPasta + "/lock").c_str(), 1);
    std::error_code ec;
    if (std::filesystem::exists(kBanco) && std::filesystem::file_size(kBanco, ec) >= kTamanhoMinimo) {
        GarantirEmpresa();
        return;
    }
    std::filesystem::remove(kBanco);
    std::filesystem::remove(kMarcaEmpresa);
    db::TIBDatabase bd;
    bd.DatabaseName = kBanco;
    bd.Params().Add("user_name=SYSDBA");
    bd.Params().Add("password=masterkey");
    bd.Params().Add("page_size=8192");
    bd.Params().Add("force_write=0");
    bd.CreateDatabase();
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    q.SQL().SetText(
        "create table ITENS (ID integer not null primary key, CODIGO varchar(20), DESCRICAO varchar(120), "
        "OBS varchar(200), VALOR numeric(18,4), MOMENTO timestamp)");
    q.ExecQuery();
    tr.Commit();
    // About 200 bytes a row on disk with the index: 650,000 rows.
    const int porLote = bench::Tamanho(65000);
    for (int lote = 0; lote < 10; ++lote) {
        tr.StartTransaction();
        q.SQL().SetText(
            "execute block as declare i integer = " + std::to_string(lote * porLote) +
            "; declare f integer = " + std::to_string((lote + 1) * porLote) +
            "; begin while (i < f) do begin "
            "insert into ITENS values (:i, 'COD' || :i, 'Produto de teste numero ' || :i || ' ' || uuid_to_char(gen_uuid()), "
            "uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid()) || uuid_to_char(gen_uuid()), "
            ":i * 1.2345, current_timestamp); i = i + 1; end end");
        q.ExecQuery();
        tr.Commit();
    }
    bd.Close();
    GarantirEmpresa();
}

void BM_FazerBackup(benchmark::State& state) {
    Preparar();
    const std::string fbk = kPasta + "/rotina.fbk";
    for (auto _ : state) {
        std::filesystem::remove(fbk);
        rtl::TStringList linhas;
        if (!quarv::FazerBackup(kBanco, fbk, linhas, kPasta + "/rotina.log", "SYSDBA", "masterkey", 4096, false))
            state.SkipWithError("backup failed");
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(kBanco)) / (1024 * 1024);
}

void BM_Gbak(benchmark::State& state) {
    Preparar();
    const std::string fbk = kPasta + "/gbak.fbk";
    // gbak of this engine now and then dies by a signal on its way out, the
    // backup already written; such runs count, and are shown as "sinal".
    int sinais = 0;
    for (auto _ : state) {
        std::filesystem::remove(fbk);
        const auto r = os::RunProgram("gbak", {"-b", "-se", "service_mgr", "-user", "SYSDBA", "-password",
                                               "masterkey", kBanco, fbk});
        std::error_code ec;
        if (r.ExitCode > 128 && std::filesystem::file_size(fbk, ec) > 0 && !ec) ++sinais;
        else if (r.ExitCode != 0) state.SkipWithError(("gbak failed: exit " + std::to_string(r.ExitCode)).c_str());
    }
    state.counters["sinal"] = sinais;
}

// One entry, one generation, not zipped: what a scheduled run does for a
// database besides the backup itself. The report goes to a closed port on
// loopback (the run ignores its failure).
void BM_Arquivex(benchmark::State& state) {
    Preparar();
    const std::string destino = kPasta + "/arquivex";
    std::filesystem::create_directories(destino);
    setenv("QUARV_MACHINE_DIR", (kPasta + "/maquina").c_str(), 1);
    setenv("QUARV_PROGRAM_DIR", kPasta.c_str(), 1);
    rtl::TIniFile(quarv::ArquivoIniComum()).WriteString("ServicosWeb", "Endereco", "https://127.0.0.1:9");
    rtl::TIniFile ini(kPasta + "/arquivex.ini");
    ini.EraseSection("Geral");
    ini.EraseSection("1");
    quarv::arquivex::TDMBackup dm(ini);
    dm.Add(kBanco, destino, "SYSDBA", "masterkey", 1, false);
    for (auto _ : state) {
        if (!dm.Run(false)) state.SkipWithError(("backup failed: " + dm.Resultados().front().Erro).c_str());
    }
}

}  // namespace

// gbak first: once this process's engine has opened the database it keeps
// the file to itself for a while, and gbak (another process) cannot open it.
BENCHMARK(BM_Gbak)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_FazerBackup)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Arquivex)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_MAIN();
