/*
 * Builds the SPED Fiscal file of a period in memory, checks its contents and saves it.
 * GerarArquivo drives the run: it validates, refreshes the inventory and stock tables, and has the
 * blocks written in the layout's order into one declaration object. Queries made through Consulta
 * share one transaction, opened at the first need and rolled back when the run ends. The progress
 * window exists only while the blocks are built, and the helpers that move it do nothing at other
 * times. Step times and the outcome go to the log.
 */
#include "business/declarations/DadosSPED.h"

#include <functional>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/IndicadorProgresso.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "business/declarations/CamposDelimitados.h"
#include "business/declarations/ConferenciaSPEDFiscal.h"
#include "business/declarations/DeclaracaoSPED.h"
#include "business/declarations/TiposSPEDFiscal.h"
#include "business/declarations/VersoesLeiaute.h"
#include "registers/CidadesDados.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

using namespace rtl;
using quarv::spedfiscal::TDeclaracaoSPED;

namespace quarv {

namespace {
// station's clock: the log's lines
std::string Agora() { return FormatDateTime("dd/mm/yyyy hh:nn:ss", Now()); }

void Registrar(const std::string& texto) { TDeclaracaoSPED::GravarLogSped(texto); }

// The elapsed time of the step and its label.
void RegistrarPasso(const char* rotulo) {
    // Measures from the last IniciarCronometro, which must have been called before the step.
    Registrar(FormatDateTime("hh:nn:ss,zzz", TDeclaracaoSPED::TempoDecorrido()) + rotulo);
}
}  // namespace

std::string VersaoLeiauteSPED(TDateTime DataInicial, db::TIBDatabase* Banco) {
    return VersaoLeiaute(LeiauteSPEDFiscal(), DataInicial, Banco);
}

std::string NomeArquivoSPEDFiscal(const std::string& CNPJ, TDateTime DataInicial) {
    std::string limpo;
    // Letters are kept along with digits because a CNPJ may contain them; punctuation goes. For
    // example "12.AB/01-9" in March 2025 gives SPEDFISCAL_12AB019_202503.txt.
    for (char c : CNPJ)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) limpo += c;
    return "SPEDFISCAL_" + limpo + "_" + FormatDateTime("yyyymm", DataInicial) + ".txt";
}

TDMSPED::TDMSPED(ui::TComponent* AOwner, db::TIBDatabase* BancoDados) : ui::TComponent(AOwner), FBanco(BancoDados) {
    // A module with its own database reads its own parameters. Without one, Parametros and banco
    // fall back to the program's shared ones.
    if (FBanco) FParametros = std::make_unique<TParametros>(FBanco);
    // The memory tables, empty.
    using db::TFieldType;
    // Defines the fields before creating the dataset, which is built from them. Only the complete
    // form has CST, rates and ICMS base, so code that fills the balance table must not touch those
    // fields.
    auto inventario = [](db::TClientDataSet& t, bool completo) {
        t.FieldDefs().Add("CODIGO", TFieldType::ftString, 16);
        t.FieldDefs().Add("UNIDADE", TFieldType::ftString, 6);
        t.FieldDefs().Add("ESTOQUE", TFieldType::ftFloat);
        t.FieldDefs().Add("PCUSTO", TFieldType::ftFloat);
        t.FieldDefs().Add("TOTAL", TFieldType::ftCurrency);
        if (completo) {
            t.FieldDefs().Add("CST", TFieldType::ftString, 3);
            t.FieldDefs().Add("ALIQUOTA", TFieldType::ftFloat);
            t.FieldDefs().Add("BASECALC_ICMS", TFieldType::ftCurrency);
            t.FieldDefs().Add("ALIQUOTA_ANTERIOR", TFieldType::ftFloat);
        }
        t.FieldDefs().Add("CONTA_INVENTARIO", TFieldType::ftString, 60);
        // Whose goods and where (TPosseInventario), and the other party.
        t.FieldDefs().Add("POSSE", TFieldType::ftInteger);
        t.FieldDefs().Add("PESSOA", TFieldType::ftInteger);
        t.CreateDataSet();
    };
    inventario(RegistroH010_Periodo, true);
    inventario(RegistroH010_Balanco, false);
    RegistroK200.FieldDefs().Add("CODIGO", TFieldType::ftString, 16);
    RegistroK200.FieldDefs().Add("UNIDADE", TFieldType::ftString, 6);
    RegistroK200.FieldDefs().Add("ESTOQUE", TFieldType::ftFloat);
    RegistroK200.CreateDataSet();
    RegistroK280_Itens.FieldDefs().Add("CODIGO", TFieldType::ftString, 16);
    RegistroK280_Itens.FieldDefs().Add("UNIDADE", TFieldType::ftString, 6);
    RegistroK280_Itens.CreateDataSet();

    // Read once here: a setting changed later is not seen by this object. Where a setting is
    // absent, the defaults leave out the complementary information, include the referenced
    // documents and take value field 0.
    FInformarInfCplNFe = LerConfiguracaoBool("efd_icms_ipi.informar_infcpl_nfe", false, true, FBanco);
    FInformarNFRef = LerConfiguracaoBool("efd_icms_ipi.informar_nfref", true, true, FBanco);
    FCampoValorCTe = LerConfiguracaoInt("conhecimento.campo_valor", 0, true, FBanco);
}

TDMSPED::~TDMSPED() = default;

TParametros& TDMSPED::Parametros() const { return FParametros ? *FParametros : quarv::Parametros(); }

db::TIBDatabase* TDMSPED::banco() const { return FBanco ? FBanco : GetBancoDados(); }

// Returns an unexecuted query owned by the caller, but tied to this object's transaction, so it
// must not outlive it. The transaction is started again if needed, because the end of a run rolls
// it back while keeping the object.
std::unique_ptr<db::TIBSQL> TDMSPED::Consulta(const std::string& SQL) {
    if (!FTransacao) FTransacao = NovaTransacao(FBanco);
    FTransacao->EnsureStarted();
    auto q = std::make_unique<db::TIBSQL>(banco(), FTransacao.get());
    q->SQL().SetText(SQL);
    return q;
}

// The SQL must name both DATA_INICIAL and DATA_FINAL, and any other parameter has to be set before
// this call, since it executes the query.
void TDMSPED::ExecutarNoPeriodo(db::TIBSQL& q) {
    q.ParamByName("DATA_INICIAL")->SetAsDateTime(FDataInicial);
    q.ParamByName("DATA_FINAL")->SetAsDateTime(FDataFinal);
    q.ExecQuery();
}

// Keeps a repeated query in the caller's slot so that its text is set once. The SQL given counts
// only on the first call: another text passed with a filled slot is ignored. A query kept from an
// earlier run needs the transaction started again.
db::TIBSQL& TDMSPED::Preparada(std::unique_ptr<db::TIBSQL>& Consulta_, const char* SQL) {
    if (!Consulta_) return *(Consulta_ = Consulta(SQL));
    FTransacao->EnsureStarted();
    return *Consulta_;
}

// Starts a new stage at 0 with its own maximum, which Avancar then approaches one step at a time.
// Outside the building of the blocks there is no window and both return at once.
void TDMSPED::Progredir(const char* Status, int Maximo) {
    if (!FProgresso) return;
    FProgresso->SetStatus(Status);
    FProgresso->SetProgresso(0);
    FProgresso->SetMaxValue(Maximo);
}

void TDMSPED::Avancar() {
    if (FProgresso) FProgresso->SetProgresso(FProgresso->Progresso() + 1);
}

// The three conditions are joined before the choice: a period starting in February gives 1 even
// with both options off, while one starting in March then gives 0. The month of the final date
// plays no part.
int TDMSPED::ParametroInventario() const {
    int ano, mes, dia;
    DecodeDate(FDataInicial, ano, mes, dia);
    return FGerarInventario || mes == 2 || FGerarBlocoK ? 1 : 0;
}

bool TDMSPED::GerarArquivo() {
    Registrar("--- GERAÇÃO INICIADA EM " + Agora());
    // A period without a known layout stops here, with nothing written.
    VersaoLeiauteSPED(FDataInicial, FBanco);
    // The totals and analytic accounts belong to one run. Without clearing them, a second file
    // from the same object would add to the first one's figures.
    TotalDebitosICMS = Currency();
    TotalCreditosICMS = Currency();
    FContasAnaliticas.clear();
    // Every read of the run sees one state of the database.
    struct TEncerrarLeitura {
        // Refers to the pointer itself, which may still be null here: a transaction that Consulta
        // creates later in the run is thus ended too, on normal return and on exceptions alike.
        std::unique_ptr<db::TIBTransaction>& t;
        ~TEncerrarLeitura() {
            if (t) db::RollbackQuietly(*t);
        }
    } encerrarLeitura{FTransacao};
    std::shared_ptr<TDeclaracaoSPED> d = TDeclaracaoSPED::Create();

    {
        // The progress window lives until the save starts, on every way out.
        auto progresso = std::make_unique<TIndicadorProgresso>("Iniciando geração", 100, true);
        FProgresso = progresso.get();
        // Declared after the window's owner, so it is destroyed first and clears the raw pointer
        // before the window is freed.
        struct TLimpar {
            TIndicadorProgresso*& p;
            ~TLimpar() { p = nullptr; }
        } limpar{FProgresso};
        progresso->SetProgresso(0);
        // Between blocks the window answers, and a stop pressed meanwhile ends the run.
        auto mensagens = [&] {
            ui::Application().ProcessMessages();
            progresso->SetProgresso(progresso->Progresso());
        };
        // The time is logged after the step returns. A step that throws leaves no line, so the
        // last time in the log belongs to the step finished before it.
        auto cronometrado = [](const char* rotulo, auto&& passo) {
            TDeclaracaoSPED::IniciarCronometro();
            passo();
            RegistrarPasso(rotulo);
        };
        TDeclaracaoSPED& D = *d;

        // A field's error names the register whose line was being written.
        struct TRegistroDoErro {
            TDeclaracaoSPED& d;
            void operator()(const std::function<void()>& passos) const {
                try {
                    passos();
                } catch (const EDeclaracao& e) {
                    // Field 1 of the current line is its register type, so a failing C100 field
                    // gives "Registro tipo 'C100'" above the message. With no line begun, or with
                    // the register already named, the original exception goes on unchanged. Other
                    // exception types pass by.
                    const std::string registro = d.LerCampo(1).AsString();
                    if (registro.empty() || StartsStr("Registro tipo", e.Message())) throw;
                    throw EDeclaracao("Registro tipo '" + registro + "'\r" + e.Message());
                }
            }
        } comRegistro{D};
        comRegistro([&] {
        cronometrado(" - Validação", [&] { Validar(); });
        cronometrado(" - AtualizarInventario", [&] { AtualizarInventario(); });
        cronometrado(" - AtualizarEstoqueEscriturado", [&] { AtualizarEstoqueEscriturado(); });
        // The final date comes before the initial one in this signature. Both have the same type,
        // so the compiler would accept them swapped.
        GerarRegistro0000(D, FDataFinal, FDataInicial);
        D.AbrirBloco('0');
        cronometrado(" - GerarRegistros005_0100", [&] { GerarRegistros0005_0100(D); });
        cronometrado(" - GerarRegistros0150_0175", [&] { GerarRegistros0150_0175(D); });
        cronometrado(" - GerarRegistros0190_0200", [&] { GerarRegistros0190_0200(D); });
        cronometrado(" - GerarRegistros0300_0305", [&] { GerarRegistros0300_0305(D); });
        cronometrado(" - GerarRegistros0400_0450_0460", [&] { GerarRegistros0400_0450_0460(D); });
        cronometrado(" - GerarRegistros0500_0600", [&] { GerarRegistros0500_0600(D); });
        D.FecharBloco();
        mensagens();
        // Block B is opened and closed with no registers of its own between.
        D.AbrirBloco('B');
        D.FecharBloco();
        D.AbrirBloco('C');
        cronometrado(" - GerarRegistrosC100", [&] { GerarRegistrosC100(D); });
        cronometrado(" - GerarRegistrosC300", [&] { GerarRegistrosC300(D); });
        cronometrado(" - GerarRegistrosC400", [&] { GerarRegistrosC400(D); });
        cronometrado(" - GerarRegistrosC500", [&] { GerarRegistrosC500(D); });
        D.FecharBloco();
        mensagens();
        D.AbrirBloco('D');
        cronometrado(" - GerarRegistrosD100", [&] { GerarRegistrosD100(D); });
        cronometrado(" - GerarRegistrosD500", [&] { GerarRegistrosD500(D); });
        D.FecharBloco();
        mensagens();
        cronometrado(" - GerarBlocoE", [&] {
            D.AbrirBloco('E');
            GerarRegistrosE100(D);
            GerarRegistrosE200(D);
            GerarRegistrosE300(D);
            GerarRegistrosE500(D);
        });
        D.FecharBloco();
        mensagens();
        D.AbrirBloco('G');
        cronometrado(" - GerarRegistrosG100", [&] { GerarRegistrosG100(D); });
        D.FecharBloco();
        D.AbrirBloco('H');
        cronometrado(" - GerarRegistrosH000", [&] { GerarRegistrosH000(D); });
        D.FecharBloco();
        D.AbrirBloco('K');
        cronometrado(" - GerarRegistrosK000", [&] { GerarRegistrosK000(D); });
        D.FecharBloco();
        D.AbrirBloco('1');
        GerarRegistro1010(D);
        if (HaDeclaracoesExportacao() == 1) GerarRegistros1100(D);
        GerarRegistro1601(D);
        D.FecharBloco();
        // Block 9 totals the registers of the file, so it has to follow every other block.
        cronometrado(" - FecharArquivo", [&] { D.GerarBloco9(); });
        });
    }

    // The whole file against the layout's rules of its contents: a month
    // whose data contradict themselves is not written, and the user is told
    // which register disagrees with what.
    if (FConferirConteudo) ConferirConteudo(*d);
    // Started once, before the loop, so the logged time includes repeated attempts and the wait
    // for the user's answers.
    TDeclaracaoSPED::IniciarCronometro();
    for (;;) {
        try {
            // A retry saves the same finished declaration again without rebuilding it. Any answer
            // but yes ends the run with false and no exception, so callers must look at the
            // result.
            d->SalvarArquivo(FNomeArquivo);
            break;
        } catch (const Exception& e) {
            const std::string texto =
                "Erro na gravação do arquivo\r\rMensagem: " + e.Message() + "\r\rTentar novamente?";
            if (ui::MessageDlg(texto, ui::mtError, ui::mbYesNo) != ui::mrYes) {
                Registrar("--- GERAÇÃO CANCELADA");
                return false;
            }
        }
    }
    RegistrarPasso(" - SaveToFile");
    Registrar("--- GERAÇÃO FINALIZADA EM " + Agora());
    Registrar("");
    Registrar("");
    Registrar("");
    return true;
}

void TDMSPED::ConferirConteudo(const TDeclaracaoSPED& Declaracao) {
    std::vector<std::string> linhas;
    linhas.reserve(static_cast<size_t>(Declaracao.QuantidadeLinhas()));
    for (int i = 0; i < Declaracao.QuantidadeLinhas(); ++i) linhas.push_back(Declaracao.Linha(i));
    // The rules get all the lines at once, since registers are compared with each other, and the
    // file's name without its folder.
    const std::vector<std::string> erros =
        spedfiscal::RegrasDoConteudoSPEDFiscal(linhas, ExtractFileName(FNomeArquivo));
    if (erros.empty()) return;
    std::string texto = "O SPED Fiscal de " + FormatDateTime("mm/yyyy", FDataInicial) +
                        " não foi gravado: os registros abaixo contradizem o leiaute.\r";
    texto += declaracoes::ListaDeFaltas(erros);
    // The carriage returns of the message become "; " so that the interruption takes one log
    // entry. The exception that follows leaves GerarArquivo before the save, and no file is
    // written.
    Registrar("--- GERAÇÃO INTERROMPIDA: " + StringReplace(texto, "\r", "; ", rfReplaceAll));
    throw spedfiscal::EConteudoSPED(texto +
                                    "\r\rConfira os documentos e as apurações do período e gere o arquivo novamente.");
}

// ---- Block 0 --------------------------------------------------------------------

void TDMSPED::GerarRegistro0000(TDeclaracaoSPED& Declaracao, TDateTime DataFinal_, TDateTime DataInicial_) {
    TParametros& p = Parametros();
    auto r = Declaracao.Registro0000();
    r.SetVersaoLayout(VersaoLeiauteSPED(DataInicial_, FBanco));
    r.SetFinalidade(FFinalidade);
    r.SetDataInicial(DataInicial_);
    r.SetDataFinal(DataFinal_);
    r.SetNome(p.GetRazaoSocial());
    const std::string numero = DigitosCPFCNPJDoLeiaute(p.GetCNPJCPF(), "0000: CNPJ da empresa", "SPED Fiscal");
    // The number's length decides the field: 14 characters go in as CNPJ and anything else as CPF.
    if (numero.size() == 14) r.SetCNPJ(numero);
    else r.SetCPF(numero);
    const std::string uf = p.GetUF();
    r.SetUF(uf);
    r.SetIE(p.GetInscricaoEstadual());
    // The municipality code is looked up by the city's name within its state, so the registered
    // name has to match the table of cities.
    r.SetCodMunicipio(IBGEPaisPorNome(p.GetCidade(), uf, FBanco));
    r.SetPerfil(std::string(1, FPerfil));
    // A business line of "I", in either case, gives activity "0"; any other value, a blank
    // included, gives "1".
    r.SetAtividade(UpperCase(std::string(1, p.GetRamoComercial())) == "I" ? "0" : "1");
    r.Gravar();
}

}  // namespace quarv
