/*
 * Carries a month's declaration from opening the databases to saving the text file. Constructing
 * the running instance reads its company row and, when that is establishment 1, builds a child
 * instance for each listed branch. Gerar then fills the single SPED model block by block and
 * writes it, with Consulta supplying the cached statements of each establishment. Branch
 * credentials and block builders sit in process-wide registries: the former must be registered
 * before construction, the latter before Gerar. Dates, options and the file name are set between
 * those two calls.
 */
#include "business/declarations/pis-cofins/DadosSPEDPISCofins.h"

#include <cmath>
#include <fstream>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "business/declarations/efd-contribuicoes/ConferenciaEFD.h"
#include "business/declarations/pis-cofins/DadosSPEDPISCofinsBlocos.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/Conexao.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

using namespace rtl;

namespace quarv {

namespace {

// Held in a function so that the map exists at the first registration, even one made while other
// globals are still being initialised.
std::map<char, TConstrutorBlocoEFD>& Construtores() {
    static std::map<char, TConstrutorBlocoEFD> c;
    return c;
}

// Stays an empty function until registered; the constructor tests for that and falls back to the
// main connection's parameters.
TCredenciaisFiliais& Credenciais() {
    static TCredenciaisFiliais c;
    return c;
}

// The start of the run, for the elapsed time of the log lines.
TDateTime inicioCronometro = 0;

}  // namespace

void RegistrarCredenciaisFiliais(TCredenciaisFiliais C) { Credenciais() = std::move(C); }

void RegistrarConstrutorBlocoEFD(char Bloco, TConstrutorBlocoEFD Construtor) {
    // An empty function removes the builder: ConstruirBloco then marks the block as without data,
    // and for 'M' Gerar also skips the early assessment check.
    if (Construtor) Construtores()[Bloco] = std::move(Construtor);
    else Construtores().erase(Bloco);
}

int LocalizarRegistroAnaliticoNFCe(const TRegistrosAnaliticosNFCe& Lista, int CFOP, const std::string& CSTPIS,
                                   double AliquotaPIS, const std::string& CSTCOFINS, double AliquotaCOFINS) {
    for (size_t i = 0; i < Lista.size(); ++i) {
        const TRegistroAnaliticoNFCe& r = Lista[i];
        // CSTs are compared as exact text, so "1" and "01" are different keys. Rates are doubles
        // and get a tolerance, so two computations of the same 1.65 still meet in one entry.
        if (r.CFOP == CFOP && r.CSTPIS == CSTPIS && r.CSTCOFINS == CSTCOFINS &&
            std::fabs(r.AliquotaPIS - AliquotaPIS) < 1e-12 && std::fabs(r.AliquotaCOFINS - AliquotaCOFINS) < 1e-12)
            return static_cast<int>(i);
    }
    return -1;
}

bool CSTCabeNaOperacao(const std::string& CST, bool Entrada) {
    const std::string c = Trim(CST);
    // A code with anything but digits passes as well; only a number can contradict the direction.
    if (c.empty() || !IsDigits(c)) return true;
    const int n = StrToIntDef(c, 0);
    // 49 fits only an exit and 50 only an entry. "00" becomes 0 and fits neither, so
    // ExigirCSTDaOperacao stops on it.
    return n == 99 || (Entrada ? n >= 50 && n <= 98 : n >= 1 && n <= 49);
}

void ExigirCSTDaOperacao(const std::string& CST, bool Entrada, const char* Imposto, const std::string& Nota,
                         const std::string& Item) {
    if (CSTCabeNaOperacao(CST, Entrada)) return;
    throw Exception(Format("O CST %s do %s do item %s da nota fiscal %s não cabe numa %s.\r\rCorrija os dados "
                           "fiscais do documento (ou o CST de entrada das configurações) e gere o arquivo novamente.",
                           {Trim(CST), Imposto, Trim(Item), Trim(Nota), Entrada ? "entrada" : "saída"}));
}

std::string LimparTexto(const std::string& Texto, size_t Maximo) {
    // The pairs become blanks before the trim, so breaks at either end disappear too: "\r\nAB\r\n"
    // gives "AB".
    std::string t = Trim(StringReplace(Texto, "\r\n", " ", rfReplaceAll));
    if (t.size() > Maximo) t.resize(Maximo);
    return t;
}

TDMSPEDPISCofins::TDMSPEDPISCofins(ui::TComponent* AOwner, bool Filial, const std::string& CaminhoBD,
                                   db::TIBDatabase* Banco)
    : ui::TComponent(AOwner), FFilial(Filial), FPrincipal(this), FBanco(Banco) {
    // A branch is owned by the running instance and keeps it as FPrincipal, through which its
    // progress calls reach the one window.
    if (auto* dono = dynamic_cast<TDMSPEDPISCofins*>(AOwner); dono && Filial) FPrincipal = dono;
    SPED.SetDelimitador("|");
    SPED.SetTrimString(true);
    SPED.SetCurMascara("#0.00");
    SPED.EventsBloco_C().SetOnBeforeWriteRegistroC481(&TDMSPEDPISCofins::SPEDEventsBloco_CBeforeWriteRegistroC481);
    SPED.EventsBloco_C().SetOnBeforeWriteRegistroC485(&TDMSPEDPISCofins::SPEDEventsBloco_CBeforeWriteRegistroC485);
    if (Filial) {
        // A branch database of the user's list: its own attachment, with the
        // station's database user (else the main connection's parameters).
        FBancoProprio = std::make_unique<db::TIBDatabase>();
        FBancoProprio->DatabaseName = CaminhoBD;
        if (Credenciais()) {
            std::string usuario, senha;
            Credenciais()(usuario, senha);
            ParametrosConexao(usuario, senha, false).AplicarParametros(*FBancoProprio);
        } else if (const db::TIBDatabase* principal = FPrincipal->Banco()) {
            FBancoProprio->Params().SetText(principal->Params().Text());
        }
        // Set before the attempt to open, so that after a failure Banco() still answers with this
        // closed connection and not the main one, whose data would pass for the branch's.
        FBanco = FBancoProprio.get();
        try {
            FBancoProprio->Open();
        } catch (const Exception& e) {
            // The failure is shown and not rethrown: construction completes, and the instance
            // joins Filiais with an unread company and establishment number 0.
            ui::MessageDlg("Erro ao conectar-se à base de dados.\r\rMensagem: " + e.Message(), ui::mtError,
                           ui::mbOK);
        }
    }
    if (!Banco_Conectado()) return;
    LerEmpresa();
    // Branches leave here, which keeps a branch from reading the list and creating branches in
    // turn. Whoever leaves here also keeps the defaults of the two settings read below.
    if (FFilial || FNumeroFilial != 1) return;
    TIniFile ini(ArquivoIniUsuario());
    // Entries count from 0: a DBCount of 2 reads CaminhoBD0 and CaminhoBD1.
    const int quantidade = ini.ReadInteger("DBFiliais", "DBCount", 0);
    for (int i = 0; i < quantidade; ++i) {
        const std::string caminho = ini.ReadString("DBFiliais", "CaminhoBD" + IntToStr(i), "");
        Filiais.push_back(std::make_unique<TDMSPEDPISCofins>(this, true, caminho));
    }
    CampoValorCTe = LerConfiguracaoInt("conhecimento.campo_valor", 0, true, this->Banco());
    GerarDevolucaoCompra = LerConfiguracaoBool("efd_contribuicoes.gerar_devolucao_compra", false, true, this->Banco());
}

TDMSPEDPISCofins::~TDMSPEDPISCofins() {
    // Statements go before the transaction they were created on, and the transaction before the
    // branch's own connection, which is destroyed with the members. The rollback loses nothing, as
    // the transaction only reads.
    FConsultas.clear();
    if (FTransacao) db::RollbackQuietly(*FTransacao);
    FTransacao.reset();
}

bool TDMSPEDPISCofins::Banco_Conectado() const {
    db::TIBDatabase* b = Banco();
    return b && b->Connected();
}

db::TIBDatabase* TDMSPEDPISCofins::Banco() const { return FBanco ? FBanco : GetBancoDados(); }

// The text counts only on the first call for a key; later calls get the same statement and ignore
// SQL, so a key must always stand for one text. The statement comes back closed, ready for
// parameters and ExecQuery. Asking for a key again ends a reading still open under it, so nested
// loops need different keys.
db::TIBSQL& TDMSPEDPISCofins::Consulta(const char* Chave, const std::string& SQL) {
    if (!FTransacao) {
        // Reads only: a branch's data cannot be changed through its list entry.
        FTransacao = std::make_unique<db::TIBTransaction>();
        FTransacao->SetDefaultDatabase(Banco());
        // Each statement sees what others have committed by then; rec_version reads the last
        // committed version of a row that someone is changing, and nowait reports a conflict at
        // once instead of waiting.
        for (const char* p : {"read", "read_committed", "rec_version", "nowait"}) FTransacao->Params().Add(p);
    }
    FTransacao->EnsureStarted();
    std::unique_ptr<db::TIBSQL>& q = FConsultas[Chave];
    if (!q) {
        q = std::make_unique<db::TIBSQL>(Banco(), FTransacao.get());
        q->SQL().SetText(SQL);
    }
    q->Close();
    return *q;
}

void TDMSPEDPISCofins::LerEmpresa() {
    db::TIBSQL& q = Consulta(
        "empresa",
        "select PA.CNPJ, PA.RAZAOSOCIAL, PA.INSCEST, PA.SUFRAMA, PA.IM, PA.RAMOCOML, CI.UF, CI.CIDADE, CI.IBGE "
        "from PARAMETROS PA left join ENDERECOS EN on EN.ID = PA.ENDERECO left join CIDADES CI on CI.CODIGO = "
        "EN.CIDADE where PA.EMPRESA = 1");
    q.ExecQuery();
    // Without the company row the number stays 0, so the constructor does not read the branch list
    // either.
    if (q.Eof()) return;
    auto texto = [&](const char* c) { return q.FieldByName(c)->IsNull() ? std::string() : q.FieldByName(c)->AsString(); };
    FEmpresa.CNPJ = texto("CNPJ");
    FEmpresa.RazaoSocial = texto("RAZAOSOCIAL");
    FEmpresa.IE = texto("INSCEST");
    FEmpresa.SUFRAMA = Trim(texto("SUFRAMA"));
    FEmpresa.IM = Trim(texto("IM"));
    FEmpresa.UF = texto("UF");
    FEmpresa.Cidade = texto("CIDADE");
    FEmpresa.IBGE = q.FieldByName("IBGE")->IsNull() ? 0 : q.FieldByName("IBGE")->AsInteger();
    const std::string ramo = Trim(texto("RAMOCOML"));
    FEmpresa.Ramo = ramo.empty() ? ' ' : ramo[0];
    q.Close();
    const std::string numeros = DigitosCPFCNPJDoLeiaute(FEmpresa.CNPJ, "0000: CNPJ da empresa", "EFD-Contribuições");
    // A CNPJ too short to hold an establishment number cannot be filed.
    FNumeroFilial = StrToInt(numeros.substr(std::min<size_t>(8, numeros.size()), 4));
}

namespace {
// Base and rate empty for CST 03, 07, 08 and 09; the quantity fields empty
// unless the CST is 03.
void ZerosVazios(const std::string& CST, bool& VL_BC, bool& ALIQ, bool& QUANT_BC, bool& ALIQ_QUANT) {
    // True means a zero is written empty. CST 01 gives false, false, true, true; 03 gives true,
    // true, false, false; 07 gives true for all four.
    const bool semBase = CST == "03" || CST == "07" || CST == "08" || CST == "09";
    VL_BC = semBase;
    ALIQ = semBase;
    QUANT_BC = CST != "03";
    ALIQ_QUANT = CST != "03";
}
}  // namespace

// The last flag, for the contribution itself, is left as the caller set it.
void TDMSPEDPISCofins::SPEDEventsBloco_CBeforeWriteRegistroC481(const efd::TRegistroC481& R, bool& VL_BC, bool& ALIQ,
                                                                 bool& QUANT_BC, bool& ALIQ_QUANT, bool&) {
    ZerosVazios(efd::CstPisParaTexto(R.CST_PIS), VL_BC, ALIQ, QUANT_BC, ALIQ_QUANT);
}

void TDMSPEDPISCofins::SPEDEventsBloco_CBeforeWriteRegistroC485(const efd::TRegistroC485& R, bool& VL_BC, bool& ALIQ,
                                                                 bool& QUANT_BC, bool& ALIQ_QUANT, bool&) {
    ZerosVazios(efd::CstCofinsParaTexto(R.CST_COFINS), VL_BC, ALIQ, QUANT_BC, ALIQ_QUANT);
}

TDMSPEDPISCofins& TDMSPEDPISCofins::Estabelecimento(int Indice) {
    // An index past the list raises std::out_of_range.
    return Indice < 0 ? *this : *Filiais.at(static_cast<size_t>(Indice));
}

std::string TDMSPEDPISCofins::DescricaoFilial(int Indice) {
    if (Indice < 0) return {};
    return " (Filial " + IntToStr(Estabelecimento(Indice).NumeroFilial()) + ")";
}

std::string TDMSPEDPISCofins::ArquivoLog() { return PastaLogs() + "EFDContribuicoes.log"; }

void TDMSPEDPISCofins::RegistrarLog(const std::string& Texto) {
    // Opened and closed for every line, so the lines already logged survive a run that breaks off.
    std::ofstream f(ArquivoLog(), std::ios::app | std::ios::binary);
    // station's clock: the log's line and an elapsed time
    const TDateTime agora = Now();
    // A TDateTime counts days, so the difference formats as a time: 0.0625 is an hour and a half.
    f << FormatDateTime(FormatSettings().LongTimeFormat, agora) << " - "
      << FormatDateTime(FormatSettings().LongTimeFormat, agora - inicioCronometro) << ": " << Texto << "\r\n";
}

void TDMSPEDPISCofins::Progredir(const std::string& Status, int Maximo) {
    if (IProgressoGeracao* p = FPrincipal->FProgresso) p->Status(Status, Maximo);
}

void TDMSPEDPISCofins::Avancar() {
    if (IProgressoGeracao* p = FPrincipal->FProgresso) p->Avancar();
}

void TDMSPEDPISCofins::ConstruirBloco(char Bloco) {
    auto c = Construtores().find(Bloco);
    if (c != Construtores().end()) {
        // A registered builder takes over the whole block, including its opening register; the
        // marks below are not applied to it.
        c->second(*this);
        return;
    }
    // No builder for the block: written without data.
    switch (Bloco) {
    case 'A': SPED.Bloco_A().RegistroA001()->IND_MOV = efd::TREZoIndMov::imSemDados; break;
    case 'D': SPED.Bloco_D().RegistroD001()->IND_MOV = efd::TREZoIndMov::imSemDados; break;
    case 'F': SPED.Bloco_F().NovoRegistroF001()->IND_MOV = efd::TREZoIndMov::imSemDados; break;
    case 'M': SPED.Bloco_M().RegistroM001()->IND_MOV = efd::TREZoIndMov::imSemDados; break;
    case '1': SPED.Bloco_1().NovoRegistro1001()->IND_MOV = efd::TREZoIndMov::imSemDados; break;
    default: break;
    }
}

bool TDMSPEDPISCofins::Gerar(IProgressoGeracao* Progresso) {
    // Set before the first log line, which already subtracts it.
    inicioCronometro = Now();   // station's clock: an elapsed time
    RegistrarLog("----- Geração iniciada ------");
    {
        // The progress ends with the building, on every way out.
        FProgresso = Progresso;
        // Holds a reference to the member, so it also clears FProgresso: later progress calls do
        // nothing instead of reaching a window that has gone. It runs before the save, and also
        // when Atender raises.
        struct TEncerrar {
            IProgressoGeracao*& p;
            ~TEncerrar() {
                if (p) p->Encerrar();
                p = nullptr;
            }
        } encerrar{FProgresso};
        Progredir("Iniciando geração", 0);
        // Between blocks the window answers, and a stop pressed meanwhile ends the run.
        auto mensagens = [&] {
            if (FProgresso) FProgresso->Atender();
        };
        // A missing assessment is told before the month's documents are read.
        if (Construtores().count('M')) ExigirApuracoesDoPeriodo(*this);
        GerarBloco0();
        mensagens();
        ConstruirBloco('A');
        mensagens();
        GerarBlocoC();
        mensagens();
        // M follows A, C, D and F, so its builder finds their registers already in the model.
        for (char bloco : {'D', 'F', 'M', '1'}) {
            ConstruirBloco(bloco);
            mensagens();
        }
    }
    // The building is over; the branches' statements need not stay open while the save waits for
    // an answer. Their transactions last until the destructor.
    for (auto& f : Filiais) f->FConsultas.clear();
    SPED.SetLinhasBuffer(1000);
    SPED.SetConferirConteudo(ConferirConteudo);
    SPED.SetDT_INI(DataInicial);
    SPED.SetDT_FIN(DataFinal);
    SPED.SetPath(ExtractFilePath(NomeArquivo));
    SPED.SetArquivo(ExtractFileName(NomeArquivo));
    // Only the write is repeated: the model is complete, and no database is read again.
    for (;;) {
        try {
            SPED.GravarArquivo();
            break;
        } catch (const efd::EConteudoEFD&) {
            // A contradiction of the contents is no failure of the save: trying
            // again would write the same.
            RegistrarLog("----- Geração interrompida ------");
            // Handlers are tried in order, so this one must stay above the general one, or a
            // content error could end in the retry question.
            throw;
        } catch (const Exception& e) {
            const std::string texto =
                "Erro na gravação do arquivo\r\n\r\nMensagem: " + e.Message() + "\r\n\r\nTentar novamente?";
            // Any answer but yes, a closed dialog included, gives up and returns false.
            if (ui::MessageDlg(texto, ui::mtError, ui::mbYesNo) != ui::mrYes) {
                RegistrarLog("----- Geração cancelada ------");
                return false;
            }
        }
    }
    RegistrarLog("----- Geração finalizada ------");
    return true;
}

}  // namespace quarv
