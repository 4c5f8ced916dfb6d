#include "backup/BackupData.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/Credenciais.h"
#include "common/FBUtils.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/IniComum.h"
#include "fiscal/dfe/pcnGerador.h"
#include "platform/db/Conexao.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/SharedEngine.h"
#include "platform/os/Folders.h"
#include "platform/os/Process.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/os/System.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Signals.h"

#ifndef QUARV_SENHA_PADRAO_BANCO
#error "QUARV_SENHA_PADRAO_BANCO is set by the build"
#endif

using namespace rtl;

namespace quarv::arquivex {

namespace {

constexpr const char* ChaveQtd = "QtdAgendamentos";
constexpr const char* ChaveSlot = "PathBackup_";
// The name (folder and name, no extension) of the backup a run is making,
// and the generation it replaced, still to be deleted: what a run cut short
// leaves for the next one.
constexpr const char* ChaveEmAndamento = "BackupEmAndamento";
constexpr const char* ChaveConta = "Conta";   // the account that made the entry
constexpr const char* ChaveDescartar = "BackupDescartar";
// The last unattended run: when, and what it could not back up (absent when
// it backed everything up).
constexpr const char* ChaveUltimaExecucao = "UltimaExecucaoAutomatica";
constexpr const char* ChaveFalhasUltimaExecucao = "FalhasUltimaExecucaoAutomatica";
// The state of the company whose database a run read last: the shop's clock
// when a run reads none.
constexpr const char* ChaveUFLoja = "UFLoja";
constexpr const char* NomeSistema = "QUARV";
constexpr int TamanhoArquivoBackup = 4096;

std::string Secao(int n) { return IntToStr(n); }

// One line of the program log; a log that cannot be written must not stop
// the backups, so the line then goes to the standard error.
void GravarLinhaLog(const std::string& arquivo, const std::string& mensagem) {
    try {
        // (It names the databases and their folders: the owner's and group's.)
        const TArquivosPrivados privados;
        TOpcoesLog opcoes;
        opcoes.Arquivo = arquivo;
        opcoes.Datado = false;
        GravarLog(mensagem, opcoes);
    } catch (const std::exception& e) {
        std::cerr << mensagem << " (" << e.what() << ")\n";
    }
}

// Who may change a folder's entries, as a refusal tells it: "conta ana,
// grupo quarv, modo 2770".
std::string FormatarModo(const std::string& pasta) {
    struct stat st {};
    if (::stat(pasta.c_str(), &st) != 0) return SysErrorMessage(errno);
    const group* g = ::getgrgid(st.st_gid);
    std::string modo;
    for (unsigned m = st.st_mode & 07777; m || modo.empty(); m >>= 3) modo.insert(modo.begin(), char('0' + (m & 7)));
    return "conta " + os::AccountName(st.st_uid) + ", grupo " +
           (g ? std::string(g->gr_name) : IntToStr(static_cast<int>(st.st_gid))) + ", modo " + modo;
}

}  // namespace

std::string AbreviaturaDiaSemana(TDateTime data) {
    static const char* const dias[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sab"};
    return dias[(DayOfWeek(data) + 6) % 7];
}

std::string NomeBackup(std::string_view bancoDados, TDateTime momento) {
    std::string nome(bancoDados);
    const size_t barra = nome.find_last_of("/\\:");
    if (barra != std::string::npos) nome.erase(0, barra + 1);
    const size_t ponto = nome.rfind('.');
    if (ponto != std::string::npos) nome.erase(ponto);
    int a, m, d, h, n, s, ms;
    DecodeDateTime(momento, a, m, d, h, n, s, ms);
    return Format("%s_%4.4d%2.2d%2.2d_%2.2d%2.2d%2.2d_%s",
                  {nome, a, m, d, h, n, s, AbreviaturaDiaSemana(momento)});
}

std::string PadraoNomesBackup(std::string_view bancoDados) {
    std::string nome = NomeBackup(bancoDados, 0);
    nome.erase(nome.size() - std::string_view("_18991230_000000_sab").size());
    return ExpressaoLiteral(nome) + "_[0-9]{8}_[0-9]{6}_(dom|seg|ter|qua|qui|sex|sab)(_[0-9]+){0,2}";
}

namespace {
// The database's file name as the backups are named after it, and the
// folder as the files are written into it.
std::string NomeDoBanco(std::string_view banco) { return NomeBackup(banco, 0); }
std::string PastaNormal(const std::string& pasta) { return IncludeTrailingPathDelimiter(ToNativePath(pasta)); }
}  // namespace

std::string TDMBackup::NomeDaEntrada(int item, const TAgendamento& a, TDateTime momento) {
    std::string n = NomeBackup(a.BancoDados, momento);
    for (int k = 1; k <= QtdAgendamentos(); ++k) {
        if (k == item) continue;
        if (NomeDoBanco(ini_.ReadString(Secao(k), "BancoDados", "")) == NomeDoBanco(a.BancoDados) &&
            PastaNormal(ini_.ReadString(Secao(k), "Destino", "")) == PastaNormal(a.Destino)) {
            n += "_" + IntToStr(item);
            break;
        }
    }
    // A second backup within the same second (or a name someone else took
    // in the folder) gets a number of its own: no two generations, and no
    // generation and a file of another, ever share a name.
    const std::string d = PastaNormal(a.Destino);
    std::string alheio;   // a name taken by what no entry records: said in the log
    auto tomado = [&](const std::string& nome) {
        struct stat st {};
        for (const char* ext : {".fbk", ".zip", ".log"}) {
            const std::string arquivo = d + nome + ext;
            if (EntradaQueRegistra(0, arquivo)) return true;
            if (::lstat(arquivo.c_str(), &st) != 0) continue;
            if (alheio.empty())
                alheio = arquivo + (S_ISLNK(st.st_mode) ? " (um link" : " (um arquivo") + ", da conta " +
                         os::AccountName(st.st_uid) + ")";
            return true;
        }
        return false;
    };
    if (!tomado(n)) return n;
    for (int k = 2; k < 1000; ++k)
        if (!tomado(n + "_" + IntToStr(k))) {
            if (!alheio.empty())
                GravarLogPrograma(Format("Backup %d: %s já estava na pasta de destino e não foi seguido nem "
                                         "substituído: o backup é gravado como %s",
                                         {item, alheio, n + "_" + IntToStr(k)}));
            return n + "_" + IntToStr(k);
        }
    throw Exception(Format("Não há nome livre para o backup de %s em %s", {a.BancoDados, a.Destino}));
}

int TDMBackup::EntradaQueRegistra(int item, const std::string& arquivo) const {
    const std::string alvo = ChangeFileExt(ToNativePath(arquivo), "");
    TStringList valores;
    for (int k = 1; k <= QtdAgendamentos(); ++k) {
        if (k == item) continue;
        ini_.ReadSectionValues(Secao(k), valores);
        for (int i = 0; i < valores.Count(); ++i) {
            const std::string nome = valores.Names(i);
            if (!StartsStr(ChaveSlot, nome) && nome != ChaveEmAndamento && nome != ChaveDescartar) continue;
            const std::string v = ToNativePath(valores.ValueFromIndex(i));
            if (v.empty()) continue;
            // A run in progress records its name without an extension.
            if ((nome == ChaveEmAndamento ? v : ChangeFileExt(v, "")) == alvo) return k;
        }
    }
    return 0;
}

std::string RecusaDaEntrada(const TAgendamento& a) {
    const uid_t eu = ::geteuid();
    const std::string conta = os::AccountName(eu);
    const db::TConexao alvo = db::TConexao::Ler(a.BancoDados);
    const std::string banco = ToNativePath(alvo.Caminho);
    const std::string destino = ExcludeTrailingPathDelimiter(ToNativePath(a.Destino));
    struct stat st {};
    // Whose each file is, or why it cannot be told: then nothing is done.
    std::string naoVisto;
    const std::string donoBanco = [&] {
        if (!alvo.Local() || banco.empty()) return std::string();
        if (::stat(banco.c_str(), &st) == 0) return os::AccountName(st.st_uid);
        naoVisto = "o banco de dados " + banco + " (" + SysErrorMessage(errno) + ")";
        return std::string();
    }();
    const std::string donoDestino = [&] {
        if (::stat(destino.c_str(), &st) == 0) return os::AccountName(st.st_uid);
        // A folder that is not there holds nothing of anyone's: the backup
        // itself says it cannot be written.
        if (errno != ENOENT && naoVisto.empty()) naoVisto = "a pasta de destino " + destino + " (" + SysErrorMessage(errno) + ")";
        return std::string();
    }();
    if (!naoVisto.empty())
        return Format("O backup de %s em %s não é feito pela conta %s: não foi possível ver de quem é %s.",
                      {a.BancoDados, a.Destino, conta, naoVisto});
    const std::string entrada = Format("O backup de %s%s em %s%s", {a.BancoDados,
                                                                 donoBanco.empty() ? std::string() : " (da conta " + donoBanco + ")",
                                                                 a.Destino,
                                                                 donoDestino.empty() ? std::string() : " (da conta " + donoDestino + ")"});
    if (eu != 0 && !donoBanco.empty() && donoBanco != conta)
        return entrada + " não é feito pela conta " + conta +
               ": cada conta faz o backup dos bancos de dados que são dela (e o administrador, root, o de qualquer "
               "um); agende-o no crontab da conta " + donoBanco + ".";
    if (!donoDestino.empty() && donoDestino != conta && donoDestino != os::AccountName(0))
        return entrada + " não é feito: o destino é de outra conta, que leria e trocaria o que se grava ali; "
                         "escolha uma pasta desta conta (" + conta + ") ou do administrador.";
    if (eu == 0 && !donoDestino.empty() && PastaDeOutrasContas(destino))
        return entrada + " não é feito pelo administrador (root): outras contas gravam no destino (" +
               FormatarModo(destino) + "); escolha uma pasta só do root, ou agende o backup no crontab da conta dona "
               "do banco.";
    return {};
}

std::string EmbaralharSenha(const std::string& senha) { return CodificarSegredo(senha); }

std::string DesembaralharSenha(const std::string& armazenada) {
    if (armazenada.empty()) return {};
    if (SegredoMarcado(armazenada)) return DecodificarSegredo(armazenada);
    // An older entry: the stored-text codec over the Windows-1252 bytes.
    return ToUtf8(DecodificarTexto(FromUtf8(armazenada, TEncoding::Windows1252)), TEncoding::Windows1252);
}

TDMBackup::TDMBackup(TCustomIniFile& ini) : ini_(ini) {
    ArquivoLog = PastaDados() + NomeAplicacao() + ".log";
}

std::string TDMBackup::SenhaPadrao() const {
    const std::string configurada = ini_.ReadString(SecaoGeral, "SenhaPadrao", "");
    return configurada.empty() ? std::string(QUARV_SENHA_PADRAO_BANCO) : DesembaralharSenha(configurada);
}

namespace {
// The entries a run of this program left to this one, started by it:
// "3,5"; empty in a run started otherwise.
const char* const ItensDeOutraExecucao = "QUARV_ARQUIVEX_ITENS";

std::vector<int> ItensDaExecucao() {
    std::vector<int> itens;
    const char* v = std::getenv(ItensDeOutraExecucao);
    if (!v) return itens;
    TStringList partes;
    partes.SetCommaText(v);
    for (int i = 0; i < partes.Count(); ++i)
        if (const int n = StrToIntDef(partes[i], 0); n > 0) itens.push_back(n);
    return itens;
}

bool ExecucaoDeOutraExecucao() { return std::getenv(ItensDeOutraExecucao) != nullptr; }
}  // namespace

int TDMBackup::DataModuleCreate(const std::vector<std::string>& argumentos) {
    if (PedeJanelaAgendamento(argumentos)) {
        if (!MostrarJanela) {
            std::cerr << "A janela de agendamento não está disponível nesta instalação; "
                         "use /EXECUTAR para fazer os backups.\n";
            return 1;
        }
        // What the last unattended run could not back up, told to whoever
        // opens the schedule next (a night without backup is not left to the
        // log alone).
        if (const std::string aviso = AvisoUltimaExecucao(); !aviso.empty())
            ui::MessageDlg(aviso, ui::mtWarning, ui::mbOK);
        MostrarJanela(*this);
        return 0;
    }
    if (ExecucaoAutomatica(argumentos)) {
        // The station's schedule out of this account's reach is said, naming
        // it; the account's own entries (in its own settings) still run.
        if (!AgendaIlegivel.empty()) {
            GravarLogPrograma(AgendaIlegivel);
            std::cerr << AgendaIlegivel << "\n";
        }
        // An unattended run that backs nothing up is no success either.
        if (QtdAgendamentos() <= 0) {
            const std::string motivo = AgendaIlegivel.empty() ? std::string(TextoNenhumAgendamento) : AgendaIlegivel;
            if (AgendaIlegivel.empty()) {
                GravarLogPrograma(motivo);
                std::cerr << motivo << "\n";
            }
            RegistrarExecucaoAutomatica({motivo});
            return 1;
        }
        // A run another one started for some of its entries: that one
        // records the outcome.
        if (ExecucaoDeOutraExecucao()) return Run(false) ? 0 : 1;
        std::vector<std::string> falhas;
        const bool todos = Run(false);
        for (const TResultadoAgendamento& r : resultados_)
            if (!r.Sucesso) falhas.push_back(Format("backup %d (%s): %s", {r.Item, r.BancoDados, r.Erro}));
        RegistrarExecucaoAutomatica(falhas);
        return todos ? 0 : 1;   // the scheduler sees a failure
    }
    return 0;
}

void TDMBackup::RegistrarExecucaoAutomatica(const std::vector<std::string>& falhas) {
    std::string texto;
    for (const std::string& f : falhas) texto += (texto.empty() ? "" : " / ") + StringReplace(f, "\n", " ", rfReplaceAll);
    // On the shop's clock (its company's state's, from the databases read in
    // this run or an earlier one), not the scheduler's.
    std::string uf = ufLoja_;
    if (uf.empty()) uf = ini_.ReadString(SecaoGeral, ChaveUFLoja, "");
    const TDateTime momento = uf.empty() ? Agora() : DataHoraNoFuso(Agora(), uf, TTimeZoneConf());
    try {
        if (!ufLoja_.empty() && ufLoja_ != ini_.ReadString(SecaoGeral, ChaveUFLoja, ""))
            ini_.WriteString(SecaoGeral, ChaveUFLoja, ufLoja_);
        ini_.WriteValues(SecaoGeral, {{ChaveUltimaExecucao, FormatDateTime("dd/mm/yyyy hh:nn:ss", momento)},
                                      {ChaveFalhasUltimaExecucao, texto.empty() ? std::nullopt
                                                                                : std::optional<std::string>(texto)}});
        ini_.UpdateFile();
    } catch (const std::exception& e) {
        // The run's outcome is in its log and on the standard error already.
        GravarLogPrograma(std::string("Não foi possível registrar o resultado da execução automática: ") + e.what());
    }
}

std::string TDMBackup::AvisoUltimaExecucao() const {
    const std::string falhas = ini_.ReadString(SecaoGeral, ChaveFalhasUltimaExecucao, "");
    if (falhas.empty()) return {};
    return Format("A última execução automática dos backups (%s) falhou: %s",
                  {ini_.ReadString(SecaoGeral, ChaveUltimaExecucao, ""), falhas});
}

int TDMBackup::QtdAgendamentos() const { return ini_.ReadInteger(SecaoGeral, ChaveQtd, 0); }

void TDMBackup::Add(const std::string& ABancoDados, const std::string& ADestino, const std::string& Username,
                    const std::string& Password, int APreservar, bool AZip) {
    const int n = QtdAgendamentos() + 1;
    ini_.WriteInteger(SecaoGeral, ChaveQtd, n);
    // A new entry starts without a generation record: whatever a former entry
    // left in this section must not make the run delete its files.
    ini_.EraseSection(Secao(n));
    ini_.WriteString(Secao(n), "BancoDados", ABancoDados);
    ini_.WriteString(Secao(n), "Destino", ADestino);
    ini_.WriteString(Secao(n), "Username", Username);
    ini_.WriteString(Secao(n), "Password", EmbaralharSenha(Password));
    ini_.WriteInteger(Secao(n), "Preservar", APreservar);
    ini_.WriteBool(Secao(n), "Zip", AZip);
    ini_.WriteString(Secao(n), ChaveConta, os::AccountName(::geteuid()));
    ini_.UpdateFile();
}

std::string TDMBackup::DonoDoAgendamento(int item) const { return Trim(ini_.ReadString(Secao(item), ChaveConta, "")); }

std::string TDMBackup::RecusaDaRemocao(int item) const {
    const std::string dono = DonoDoAgendamento(item);
    const std::string conta = os::AccountName(::geteuid());
    if (dono.empty() || dono == conta || ::geteuid() == 0) return {};
    return Format("O backup %d (%s) é da conta %s: só ela, ou o administrador (root), o remove da agenda; a conta %s "
                  "não o remove.",
                  {item, ini_.ReadString(Secao(item), "BancoDados", ""), dono, conta});
}

void TDMBackup::Remove(int Item) {
    const int q = QtdAgendamentos();
    if (Item < 1 || Item > q) return;
    if (const std::string recusa = RecusaDaRemocao(Item); !recusa.empty()) throw Exception(recusa);
    ini_.WriteInteger(SecaoGeral, ChaveQtd, q - 1);
    TStringList valores;
    for (int k = Item; k < q; ++k) {
        // The entry moves whole, generation record included; the receiving
        // section keeps nothing of the entry it held.
        ini_.ReadSectionValues(Secao(k + 1), valores);
        ini_.EraseSection(Secao(k));
        for (int i = 0; i < valores.Count(); ++i) ini_.WriteString(Secao(k), valores.Names(i), valores.ValueFromIndex(i));
    }
    ini_.EraseSection(Secao(q));
    ini_.UpdateFile();
}

TAgendamento TDMBackup::LerAgendamento(int item) const {
    const std::string s = Secao(item);
    TAgendamento a;
    a.BancoDados = ini_.ReadString(s, "BancoDados", "");
    a.Destino = ini_.ReadString(s, "Destino", "");
    a.Preservar = ini_.ReadInteger(s, "Preservar", 10);
    a.Username = ini_.ReadString(s, "Username", "SYSDBA");
    a.Password = ini_.ValueExists(s, "Password") ? DesembaralharSenha(ini_.ReadString(s, "Password", ""))
                                                 : SenhaPadrao();
    a.Zip = ini_.ReadBool(s, "Zip", false);
    return a;
}

void TDMBackup::GravarLogPrograma(const std::string& mensagem) { GravarLinhaLog(ArquivoLog, mensagem); }

void TDMBackup::Descartar(int item, const std::string& registrado, const std::string& novo, const std::string& pasta,
                          const std::string& nomes) {
    // (By now the slot that held it names the new generation: a slot that
    // still names it is another one of the entry.)
    TStringList valores;
    ini_.ReadSectionValues(Secao(item), valores);
    for (int i = 0; i < valores.Count(); ++i)
        if (StartsStr(ChaveSlot, valores.Names(i)) && ToNativePath(valores.ValueFromIndex(i)) == ToNativePath(registrado)) {
            GravarLogPrograma(Format("Backup %d: %s é também a geração %s desta entrada: não foi excluído.",
                                     {item, registrado, valores.Names(i).substr(std::string_view(ChaveSlot).size())}));
            return;
        }
    if (const int outra = EntradaQueRegistra(item, registrado)) {
        GravarLogPrograma(Format("Backup %d: O registro %s é um backup da entrada %d: não foi excluído.",
                                 {item, registrado, outra}));
        return;
    }
    const std::string motivo = LiberarGeracao(registrado, novo, pasta, nomes);
    if (!motivo.empty()) GravarLogPrograma(Format("Backup %d: %s", {item, motivo}));
}

void TDMBackup::RetomarInterrompido(int item, const std::string& pasta, const std::string& nomes) {
    const std::string secao = Secao(item);
    RemoverBackupsInterrompidos(pasta);
    const std::string andamento = ini_.ReadString(secao, ChaveEmAndamento, "");
    const std::string descartar = ini_.ReadString(secao, ChaveDescartar, "");
    if (andamento.empty() && descartar.empty()) return;
    GravarLogPrograma(Format("O backup %d anterior foi interrompido antes do fim; o que ele deixou é removido agora",
                             {item}));
    if (!andamento.empty()) {
        // Its files, unless a generation record names one (the run was cut
        // short after recording it).
        TStringList valores;
        ini_.ReadSectionValues(secao, valores);
        for (const char* ext : {".fbk", ".zip", ".log"}) {
            const std::string arquivo = andamento + ext;
            bool registrado = false;
            for (int i = 0; i < valores.Count() && !registrado; ++i)
                registrado = StartsStr(ChaveSlot, valores.Names(i)) &&
                             (std::string_view(ext) == ".log" ? ChangeFileExt(valores.ValueFromIndex(i), ext)
                                                               : valores.ValueFromIndex(i)) == arquivo;
            if (registrado) continue;
            // A file of the run written whole under a temporary name beside
            // its own (".<name>.XXXXXX") when the run was killed writing it:
            // only in the entry's folder under its backup name, whatever the
            // schedule (the group's to write) says the run was.
            if (BackupDaEntrada(arquivo, pasta, nomes))
                for (const std::string& t : FindFiles(ExtractFilePath(arquivo), "." + ExtractFileName(arquivo) + ".??????"))
                    DeleteFile(IncludeTrailingPathDelimiter(ExtractFilePath(arquivo)) + t);
            if (!FileExists(arquivo)) continue;
            if (const int outra = EntradaQueRegistra(item, arquivo))
                GravarLogPrograma(Format("Backup %d: %s é um backup da entrada %d: não foi excluído", {item, arquivo, outra}));
            else if (BackupDaEntrada(arquivo, pasta, nomes)) DeleteFile(arquivo);
            else GravarLogPrograma(Format("Backup %d: %s não é um backup desta entrada: não foi excluído", {item, arquivo}));
        }
        ini_.DeleteKey(secao, ChaveEmAndamento);
    }
    if (!descartar.empty()) {
        Descartar(item, descartar, {}, pasta, nomes);
        ini_.DeleteKey(secao, ChaveDescartar);
    }
    ini_.UpdateFile();
}

bool TDMBackup::Run(bool MostrarMsgErros) {
    resultados_.clear();
    const int q = QtdAgendamentos();
    bool todos = true;
    // The engine of a process takes one lock folder: the entries whose local
    // database takes the other (a database of the group's beside one only
    // this account reaches) are backed up by a run of this program of their
    // own, started once this one has done its entries.
    const std::vector<int> meus = ItensDaExecucao();
    std::vector<int> adiados;
    for (int n = 1; n <= q; ++n) {
        if (ExecucaoDeOutraExecucao() && std::find(meus.begin(), meus.end(), n) == meus.end()) continue;
        if (!ExecucaoDeOutraExecucao()) {
            try {
                const db::TConexao c = db::TConexao::Ler(LerAgendamento(n).BancoDados);
                if (c.Local() && db::TravasDeOutroTipo(ToNativePath(c.Caminho))) {
                    adiados.push_back(n);
                    continue;
                }
            } catch (const std::exception&) {
                // The entry's own run says what is wrong with it.
            }
        }
        TResultadoAgendamento r = Executar(n, MostrarMsgErros);
        if (!r.Sucesso) {
            todos = false;
            const std::string falha = Format("Falha no backup %d (%s): %s", {n, r.BancoDados, r.Erro});
            GravarLogPrograma(falha);
            // Unattended, the standard error is what the scheduler mails.
            if (!MostrarMsgErros) std::cerr << falha << "\n";
            if (MostrarMsgErros)
                ui::MessageDlg(Format("Não foi possível fazer o backup de %s.\r\rMensagem: %s", {r.BancoDados, r.Erro}),
                               ui::mtWarning, ui::mbOK);
        } else {
            GravarLogPrograma(Format("Backup %d concluído (%s): %s", {n, r.BancoDados, r.Arquivo}));
        }
        resultados_.push_back(std::move(r));
    }
    if (!adiados.empty()) todos = ExecutarEmOutroProcesso(adiados, MostrarMsgErros) && todos;
    return todos;
}

bool TDMBackup::ExecutarEmOutroProcesso(const std::vector<int>& itens, bool mostrarMsgErros) {
    std::string lista;
    for (const int n : itens) lista += (lista.empty() ? "" : ",") + IntToStr(n);
    int codigo = -1;
    std::string erro;
    ::setenv(ItensDeOutraExecucao, lista.c_str(), 1);
    try {
        os::TProcess outra;
        outra.Start(os::ProgramFileName(), {"/EXECUTAR"});
        outra.Wait();
        codigo = outra.ExitCode();
    } catch (const std::exception& e) {
        erro = e.what();
    }
    ::unsetenv(ItensDeOutraExecucao);
    // Each entry's outcome is in the log and on the standard error, written
    // by that run; here, whether they all went well.
    if (erro.empty() && codigo != 0)
        erro = Format("a execução de %s que fez os backups %s terminou com o código %d; veja o log",
                      {NomeAplicacao(), lista, codigo});
    for (const int n : itens) {
        TResultadoAgendamento r;
        r.Item = n;
        try {
            r.BancoDados = LerAgendamento(n).BancoDados;
        } catch (const std::exception&) {
        }
        r.Sucesso = erro.empty();
        r.Erro = erro;
        if (!r.Sucesso && mostrarMsgErros)
            ui::MessageDlg(Format("Não foi possível fazer o backup de %s.\r\rMensagem: %s", {r.BancoDados, r.Erro}),
                           ui::mtWarning, ui::mbOK);
        resultados_.push_back(std::move(r));
    }
    return erro.empty();
}

TResultadoAgendamento TDMBackup::Executar(int item, bool mostrarMsgErros) {
    TResultadoAgendamento r;
    r.Item = item;
    const std::string secao = Secao(item);
    std::string cnpj;
    std::string destino;
    TDateTime momento = 0;
    try {
        const TAgendamento a = LerAgendamento(item);
        r.BancoDados = a.BancoDados;
        destino = a.Destino;
        momento = Agora();
        // Nothing is done for an entry whose files are not this account's
        // to make (not even the clean-up of what a run left there).
        if (const std::string recusa = RecusaDaEntrada(a); !recusa.empty()) throw Exception(recusa);
        const std::string d = IncludeTrailingPathDelimiter(a.Destino);
        const std::string nomes = PadraoNomesBackup(a.BancoDados);
        RetomarInterrompido(item, d, nomes);

        const std::string n = NomeDaEntrada(item, a, momento);
        const std::string fbk = d + n + ".fbk";
        const std::string log = d + n + ".log";

        std::string uf;
        cnpj = LerCNPJBanco(a.BancoDados, a.Username, a.Password, &uf);
        if (!uf.empty()) ufLoja_ = uf;

        // Recorded before anything is written: a run cut short from here on
        // leaves the name its files bear, for the next run to remove.
        ini_.WriteString(secao, ChaveEmAndamento, d + n);
        ini_.UpdateFile();
        TStringList linhas;
        std::string erro;
        // The backup the service wrote is held open from its check on: what
        // is zipped and recorded is that file, and a name another account
        // swapped meanwhile refuses the entry, naming that account, with
        // nothing recorded.
        int fdBackup = -1, fdMantido = -1;
        struct TFecharAbertos {
            int& a;
            int& b;
            ~TFecharAbertos() {
                if (b >= 0 && b != a) ::close(b);
                if (a >= 0) ::close(a);
            }
        } fechar{fdBackup, fdMantido};
        const bool feito =
            FazerBackup(a.BancoDados, fbk, linhas, {}, a.Username, a.Password, TamanhoArquivoBackup, false, &erro) &&
            (fdBackup = AbrirBackupGravado(fbk, a.BancoDados, linhas, erro)) >= 0;
        std::string mantido = fbk;
        fdMantido = fdBackup;
        if (feito && a.Zip) {
            try {
                mantido = CompactarBackup(fbk, fdBackup, &fdMantido);
                if (ConferirMesmoArquivo(fbk, fdBackup).empty()) DeleteFile(fbk);
            } catch (const EZipError&) {
                const std::string aviso = "Não foi possível compactar o arquivo destino " + n + ".fbk";
                GravarLogPrograma(aviso);
                if (mostrarMsgErros) ui::MessageDlg(aviso, ui::mtWarning, ui::mbOK);
            } catch (const rtl::Exception& e) {
                erro = e.Message();
            }
        }
        // What is recorded is still what the run wrote.
        if (feito && erro.empty()) erro = ConferirMesmoArquivo(mantido, fdMantido);
        if (!feito || !erro.empty()) {
            r.Erro = erro;
            ini_.DeleteKey(secao, ChaveEmAndamento);
            ini_.UpdateFile();
        } else {
            GravarRelatorioBackup(linhas, log, mantido);
            const int preservar = a.Preservar < 1 ? 1 : a.Preservar;
            int slot = ini_.ReadInteger(secao, "IdUltimoBackup", 0) + 1;
            if (slot > preservar || slot < 1) slot = 1;
            const std::string chaveSlot = ChaveSlot + IntToStr(slot);
            // The new generation is recorded, with the one it replaces to be
            // deleted, before that one is: a run cut short between the two
            // leaves the old one named for the next run.
            const std::string antigo = ini_.ReadString(secao, chaveSlot, "");
            std::vector<std::pair<std::string, std::optional<std::string>>> registro = {
                {"IdUltimoBackup", IntToStr(slot)},
                {chaveSlot, d + ExtractFileName(mantido)},
                {ChaveDescartar, antigo.empty() ? std::nullopt : std::optional<std::string>(antigo)},
                {ChaveEmAndamento, std::nullopt}};
            // An older entry's password is sealed with the entry's next save.
            const std::string guardada = ini_.ReadString(secao, "Password", "");
            if (!guardada.empty() && !SegredoSelado(guardada)) registro.emplace_back("Password", EmbaralharSenha(a.Password));
            ini_.WriteValues(secao, registro);
            ini_.UpdateFile();
            if (!antigo.empty()) {
                Descartar(item, antigo, mantido, d, nomes);
                ini_.DeleteKey(secao, ChaveDescartar);
                ini_.UpdateFile();
            }
            r.Sucesso = true;
            r.Arquivo = mantido;
        }
        // A run killed during its backup on a server leaves the server's
        // service writing its file, which may appear only after this run's
        // clean-up: what it wrote meanwhile is removed at the end too.
        RemoverBackupsInterrompidos(d);
    } catch (const rtl::Exception& e) {
        r.Erro = e.Message();
    } catch (const std::exception& e) {
        r.Erro = e.what();
    }
    if (r.Erro.empty() && !r.Sucesso) r.Erro = TextoBackupIncompleto;
    EnviarLogBackup(cnpj, NomeSistema, destino, momento ? momento : Agora(), r.Sucesso);
    return r;
}

namespace {
// Only the first argument counts, in upper case.
std::string Chave(const std::vector<std::string>& argumentos) {
    return argumentos.empty() ? std::string() : AnsiUpperCase(argumentos.front());
}
}  // namespace

bool ExecucaoAutomatica(const std::vector<std::string>& argumentos) { return Chave(argumentos) == "/EXECUTAR"; }

bool PedeJanelaAgendamento(const std::vector<std::string>& argumentos) {
    const std::string chave = Chave(argumentos);
    return chave.empty() || chave == "/CONFIGURAR";
}

int ExecutarArquivex(const std::vector<std::string>& argumentos,
                     const std::function<void(TDMBackup&)>& mostrarJanela) {
    ui::Application().SetTitle("Teralim Backup");
    // The installation's credential key, made at the first start (a key out
    // of this user's reach told in a message only where a window opens).
    PrepararChaveCredenciais(!ExecucaoAutomatica(argumentos));
    std::string arquivoLog = PastaDados() + NomeAplicacao() + ".log";
    try {
        // The schedule is the station's: every account of it (and the
        // unattended run) backs up the same databases. One this account may
        // not read is said, naming it: it is not a schedule without entries.
        const std::unique_ptr<rtl::TCustomIniFile> ini = IniDaEstacao();
        TDMBackup dm(*ini);
        const std::string agenda = ArquivoIniComum();
        if (::access(ToNativePath(agenda).c_str(), R_OK) != 0 && errno != ENOENT) {
            const std::string motivo = SysErrorMessage(errno), conta = os::UserName(), grupo = GrupoDaMaquina();
            dm.AgendaIlegivel = "O agendamento dos backups desta estação (" + agenda +
                                ") não pode ser lido pela conta " + conta + " (" + motivo +
                                "): os backups agendados ali não são feitos por ela. Ele é das contas do grupo " +
                                grupo + ": peça ao administrador que inclua a conta no grupo (adduser " + conta + " " +
                                grupo + ", vale a partir do próximo login).";
        }
        dm.MostrarJanela = mostrarJanela;
        arquivoLog = dm.ArquivoLog;
        ui::SetOnEndRequest([arquivoLog](int sinal) {
            GravarLinhaLog(arquivoLog, std::string("Encerramento pedido pelo sistema (") + ui::SignalName(sinal) + ")");
        });
        return dm.DataModuleCreate(argumentos);
    } catch (const std::exception& e) {
        const std::string mensagem = e.what();
        std::cerr << mensagem << "\n";
        GravarLinhaLog(arquivoLog, mensagem);
        if (mostrarJanela && !ExecucaoAutomatica(argumentos)) ui::MessageDlg(mensagem, ui::mtError, ui::mbOK);
        return 1;
    }
}

}  // namespace quarv::arquivex
