#pragma once
// TDMSPED: the SPED Fiscal (EFD ICMS/IPI) file of the company for one month.
// The caller sets the period, the options and the file name and calls
// GerarArquivo, which checks the period, writes blocks 0, B, C, D, E, G, H, K
// and 1 and block 9 through a TDeclaracaoSPED, saves the file and keeps a
// timing log ("SpedFiscal.log" in the program's log folder).
//
// The register groups of the blocks are each a step method; a step whose
// writer is not part of this program yet writes nothing, so its block holds
// only its opening and closing lines.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Funcoes.h"
#include "platform/db/DBClient.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Math.h"
#include "platform/ui/Component.h"

namespace db {
class TIBDatabase;
class TIBSQL;
class TIBTransaction;
}  // namespace db

namespace quarv {

class TIndicadorProgresso;
class TParametros;
namespace spedfiscal {
class TDeclaracaoSPED;
}

// Product codes picked for a manual inventory; empty means all products.
using TListaProdutos = std::vector<std::string>;

// The analytic total of a document by ICMS CST, CFOP and rate (C190, C590,
// D190, D590).
struct TRegistroAnalitico {
    std::string CST;
    int CFOP = 0;
    double Aliquota = 0;
    rtl::Currency ValorOperacao, BaseCalcICMS, ValorICMS, BaseCalcICMSSubst, ValorICMSSubst, ValorReducaoBC, ValorIPI;
};
// The fields an analytic register (C190, C590) shares with the others,
// from the analytic total.
template <class R>
void PreencherRegistroAnalitico(R& Registro, const TRegistroAnalitico& a) {
    if (!a.CST.empty()) Registro.SetCST(a.CST);
    Registro.SetCFOP(std::to_string(a.CFOP));
    Registro.SetAliquota(rtl::Currency::FromDouble(a.Aliquota));
    Registro.SetValor(a.ValorOperacao);
    Registro.SetBaseCalcICMS(a.BaseCalcICMS);
    Registro.SetValorICMS(a.ValorICMS);
    Registro.SetBaseCalcICMSSubst(a.BaseCalcICMSSubst);
    Registro.SetValorICMSSubst(a.ValorICMSSubst);
}
// The numbering of the consumer notes of one day, model and series (C300).
struct TNumeracaoNFVC {
    std::string Modelo, Serie, Subserie;
    rtl::TDateTime Emissao = 0;
    std::vector<int> Numeros;
};
struct TResumoDiarioNFVC {
    std::string Modelo, Serie, Subserie;
    int NumeroInicial = 0, NumeroFinal = 0;
    rtl::TDateTime Emissao = 0;
    rtl::Currency Valor, ValorPIS, ValorCOFINS;
};
struct TItemResumoDiarioNFVC {
    std::string Modelo, Serie, Subserie;
    rtl::TDateTime Emissao = 0;
    int NumeroInicial = 0, NumeroFinal = 0;
    std::string CST;
    int CFOP = 0;
    double Aliquota = 0;
    std::string CodItem;
    double Quantidade = 0;
    std::string Unidade;
    rtl::Currency Valor, Desconto, BaseCalcICMS, ValorICMS, ValorPIS, ValorCOFINS;
};
struct TRegistroAnaliticoDiarioNFVC {
    std::string Modelo, Serie, Subserie;
    rtl::TDateTime Emissao = 0;
    int NumeroInicial = 0, NumeroFinal = 0;
    std::string CST;
    int CFOP = 0;
    double Aliquota = 0;
    rtl::Currency ValorOperacao, BaseCalcICMS, ValorICMS, ValorReducaoBC;
};
struct TItemResumoDiarioCF {
    int ImpFiscal = 0;
    rtl::TDateTime DataMovimento = 0;
    std::string CodItem, CodigoTotalizador;
    int NumeroTotalizador = 0;
    double Quantidade = 0;
    std::string Unidade;
    rtl::Currency Valor, ValorPIS, ValorCOFINS;
};
struct TRegistroAnaliticoDiarioCF {
    int ImpFiscal = 0;
    rtl::TDateTime DataMovimento = 0;
    std::string CST;
    int CFOP = 0;
    double Aliquota = 0;
    rtl::Currency ValorOperacao, BaseCalcICMS, ValorICMS;
};
// A correction of the stock on record at a month end (block K), from stock
// adjustments posted later: the positive and negative quantities, netted.
struct TCorrecaoApontamentoEstoqueEscriturado {
    std::string Produto;
    rtl::TDateTime Data = 0;   // the last day of a month
    double Positiva = 0, Negativa = 0;
};
int LocalizarCorrecaoEstoque(const std::vector<TCorrecaoApontamentoEstoqueEscriturado>& Correcoes,
                             std::string_view Produto, rtl::TDateTime Data);
// Nets the entry: the larger quantity less the smaller, the smaller 0.
void CompensarCorrecaoEstoque(TCorrecaoApontamentoEstoqueEscriturado& Correcao);

struct TContaAnalitica {
    std::string Registro, Qualificador, Conta;
};
struct TContaAnaliticaCFOP {
    int CFOP = 0;
    std::string Conta;
};

// The lookups of the summaries: the index of the first entry matching every
// key, or -1. Texts compare without regard to case (the sub-series of the
// daily summaries exactly), dates by day, rates within 1E-12 of the smaller.
bool AliquotasIguais(double a, double b);
int LocalizarRegistroAnalitico(const std::vector<TRegistroAnalitico>& Registros, std::string_view CST, int CFOP,
                               double Aliquota);
int LocalizarNumeracaoNFVC(const std::vector<TNumeracaoNFVC>& Numeracao, std::string_view Modelo,
                           rtl::TDateTime Emissao, std::string_view Serie, std::string_view Subserie);
int LocalizarResumoDiarioNFVC(const std::vector<TResumoDiarioNFVC>& Resumos, std::string_view Modelo,
                              std::string_view Serie, std::string_view Subserie, rtl::TDateTime Emissao, int Numero);
int LocalizarItemResumoDiarioNFVC(const std::vector<TItemResumoDiarioNFVC>& Itens, std::string_view Modelo,
                                  std::string_view Serie, std::string_view Subserie, rtl::TDateTime Emissao,
                                  int NumeroInicial, int NumeroFinal, std::string_view CST, int CFOP,
                                  double Aliquota, std::string_view CodItem);
int LocalizarRegistroAnaliticoDiarioNFVC(const std::vector<TRegistroAnaliticoDiarioNFVC>& Registros,
                                         std::string_view Modelo, std::string_view Serie, std::string_view Subserie,
                                         rtl::TDateTime Emissao, int NumeroInicial, int NumeroFinal,
                                         std::string_view CST, int CFOP, double Aliquota);
int LocalizarItemResumoDiarioCF(const std::vector<TItemResumoDiarioCF>& Itens, int ImpFiscal,
                                rtl::TDateTime DataMovimento, std::string_view CodItem,
                                std::string_view CodigoTotalizador, int NumeroTotalizador);
int LocalizarRegistroAnaliticoDiarioCF(const std::vector<TRegistroAnaliticoDiarioCF>& Registros, int ImpFiscal,
                                       rtl::TDateTime DataMovimento, std::string_view CST, int CFOP, double Aliquota);
// Sorts the note numbers ascending in place.
void OrdenarNumeros(TNumeracaoNFVC& Numeracao);
// The text on one line (CR LF, CR and LF each one blank), at most Maximo
// characters.
std::string GetMemoString(std::string_view Texto, int Maximo);
// Drops every "0" in front of the last character.
std::string RemoverZerosEsquerda(std::string Texto);
// 31 December of the year before DataFinal's.
rtl::TDateTime DataInventarioAnual(rtl::TDateTime DataFinal);

// The ICMS of an inventory item (H020): the base at the rate, the earlier
// rate for a situation "60" (characters 2-3 of the CST), to the cent.
rtl::Currency ValorICMSInventario(std::string_view CST, rtl::Currency BaseCalculo, double Aliquota,
                                  double AliquotaAnterior);

// Whose goods an inventory line holds and where: the codes of H010's
// IND_PROP (record 74 gives each one more).
enum class TPosseInventario { ProprioEmPoder = 0, ProprioComTerceiro = 1, DeTerceiroEmPoder = 2 };
struct TLinhaInventario {
    TPosseInventario Posse = TPosseInventario::ProprioEmPoder;
    int Pessoa = 0;   // the holder or the owner; 0 for the shop's own in its hands
    double Quantidade = 0;
};
// The lines of a product in an inventory from the stock the shop holds and
// the balances another owns or holds (SP_ESTOQUE_TERCEIROS): its own in its
// hands, each owner's goods it holds (up to what it holds) and its own
// each holder keeps.
std::vector<TLinhaInventario> LinhasInventario(double Estoque, const std::vector<TLinhaInventario>& Terceiros);

// The layout version code of a period ("019", "020"); a period without one
// raises naming the version missing and the setting that gives it
// (VersoesLeiaute.h).
std::string VersaoLeiauteSPED(rtl::TDateTime DataInicial, db::TIBDatabase* Banco = nullptr);

// The file name the fiscal-files dialog gives: "SPEDFISCAL_" + the CNPJ's
// letters and digits + "_" + yyyymm + ".txt".
std::string NomeArquivoSPEDFiscal(const std::string& CNPJ, rtl::TDateTime DataInicial);

// The PIS and COFINS fields of a C170 line, from an item of a received or an
// issued note (rates, bases and amounts; no quantity bases).
template <class Registro, class Item>
void PreencherPISCOFINSC170(Registro& d, const Item& i) {
    d.SetCST_PIS(i.CSTPIS);
    d.SetBaseCalcPIS(i.BasePIS);
    d.SetAliquotaPIS(rtl::Currency::FromDouble(i.AliquotaPIS));
    d.SetQuantidadeBaseCalcPIS(0);
    d.SetValorAliquotaPIS(rtl::Currency());
    d.SetValorPIS(i.PIS);
    d.SetCST_COFINS(i.CSTCOFINS);
    d.SetBaseCalcCOFINS(i.BaseCOFINS);
    d.SetAliquotaCOFINS(rtl::Currency::FromDouble(i.AliquotaCOFINS));
    d.SetQuantidadeBaseCalcCOFINS(0);
    d.SetValorAliquotaCOFINS(rtl::Currency());
    d.SetValorCOFINS(i.COFINS);
}

class TDMSPED : public ui::TComponent {
public:
    // Reads through BancoDados, or the main connection when null.
    explicit TDMSPED(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);
    ~TDMSPED() override;

    // ---- Properties ----
    void SetDataInicial(rtl::TDateTime v) { FDataInicial = v; }
    void SetDataFinal(rtl::TDateTime v) { FDataFinal = v; }
    void SetFinalidade(std::string v) { FFinalidade = std::move(v); }
    void SetPerfil(char v) { FPerfil = v; }
    void SetGerarInventario(bool v) { FGerarInventario = v; }
    void SetTipoInventario(int v) { FTipoInventario = v; }
    void SetMotivoInventario(std::string v) { FMotivoInventario = std::move(v); }
    void SetSelecaoInventario(int v) { FSelecaoInventario = v; }
    void SetItensInventario(TListaProdutos v) { FItensInventario = std::move(v); }
    void SetGerarBlocoK(bool v) { FGerarBlocoK = v; }
    void SetLeiauteBlocoK(int v) { FLeiauteBlocoK = v; }
    void SetGerarRegistro1601(bool v) { FGerarRegistro1601 = v; }
    void SetForcarGeracaoRegistros(bool v) { FForcarGeracaoRegistros = v; }
    // On unless a test turns it off to hand the checker a file the rules of
    // the contents would have stopped (ConferirConteudo).
    void SetConferirConteudo(bool v) { FConferirConteudo = v; }
    void SetContabilizarDebitos5929(bool v) { FContabilizarDebitos5929 = v; }
    void SetNomeArquivo(std::string v) { FNomeArquivo = std::move(v); }

    rtl::TDateTime DataInicial() const { return FDataInicial; }
    rtl::TDateTime DataFinal() const { return FDataFinal; }
    const std::string& Finalidade() const { return FFinalidade; }
    char Perfil() const { return FPerfil; }
    bool GerarInventario() const { return FGerarInventario; }
    int TipoInventario() const { return FTipoInventario; }
    const std::string& MotivoInventario() const { return FMotivoInventario; }
    int SelecaoInventario() const { return FSelecaoInventario; }
    const TListaProdutos& ItensInventario() const { return FItensInventario; }
    bool GerarBlocoK() const { return FGerarBlocoK; }
    int LeiauteBlocoK() const { return FLeiauteBlocoK; }
    bool GerarRegistro1601() const { return FGerarRegistro1601; }
    bool ForcarGeracaoRegistros() const { return FForcarGeracaoRegistros; }
    bool ContabilizarDebitos5929() const { return FContabilizarDebitos5929; }
    const std::string& NomeArquivo() const { return FNomeArquivo; }

    // Settings read when the module is made.
    bool InformarInfCplNFe() const { return FInformarInfCplNFe; }
    bool InformarNFRef() const { return FInformarNFRef; }
    int CampoValorCTe() const { return FCampoValorCTe; }

    // Running totals of the ICMS of the documents (blocks C and D add, E110 reads).
    rtl::Currency TotalDebitosICMS;
    rtl::Currency TotalCreditosICMS;

    // The memory tables of the inventory and the stock on record.
    db::TClientDataSet RegistroH010_Periodo;
    db::TClientDataSet RegistroH010_Balanco;
    db::TClientDataSet RegistroK200;
    db::TClientDataSet RegistroK280_Itens;

    // The run's progress window while it runs (none otherwise).
    TIndicadorProgresso* Progresso() const { return FProgresso; }

    // The analytic totals of the current document.
    std::vector<TRegistroAnalitico> RegistrosAnaliticos;
    // The corrections of the stock on record of earlier months (block K).
    std::vector<TCorrecaoApontamentoEstoqueEscriturado> CorrecoesEstoque;

    // ---- The run ----
    // True when the file was saved; false when its save failed and the user
    // declined to try again (nothing written). Any other failure raises and
    // writes no file, a file whose contents contradict the layout's rules
    // among them.
    bool GerarArquivo();
    // The built file against the layout's rules of its contents
    // (ConferenciaSPEDFiscal.h): raises spedfiscal::EConteudoSPED naming each
    // register that contradicts them, before anything is written.
    void ConferirConteudo(const spedfiscal::TDeclaracaoSPED& Declaracao);

    // ---- Steps ----
    void Validar();
    void AtualizarInventario();
    void AtualizarEstoqueEscriturado();
    void GerarRegistro0000(spedfiscal::TDeclaracaoSPED& Declaracao, rtl::TDateTime DataFinal,
                           rtl::TDateTime DataInicial);
    void GerarRegistros0005_0100(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistros0150_0175(spedfiscal::TDeclaracaoSPED& Declaracao);
    // One 0150 from a row of SQLRegistro0150's columns.
    void Gravar0150(spedfiscal::TDeclaracaoSPED& Declaracao, db::TIBSQL& Participante);
    void GerarRegistros0190_0200(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistros0300_0305(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistros0400_0450_0460(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistros0500_0600(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosC100(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosC300(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosC400(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosC500(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosD100(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosD500(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosE100(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosE200(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosE300(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosE500(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosG100(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosH000(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistrosK000(spedfiscal::TDeclaracaoSPED& Declaracao);
    // One pass over the production orders (0 K230, 1 K250, 2 K290, 3 K300).
    void GerarPassagemProducao(spedfiscal::TDeclaracaoSPED& Declaracao, int Passagem);
    void GerarRegistro1010(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistros1100(spedfiscal::TDeclaracaoSPED& Declaracao);
    void GerarRegistro1601(spedfiscal::TDeclaracaoSPED& Declaracao);
    // The 1601 lines of the period (none while the option is off).
    struct TLinha1601 {
        std::string Pagador, Intermediador;
        rtl::Currency ICMS, ISS, Outros;
    };
    std::vector<TLinha1601> LinhasRegistro1601();
    // 1 when an export declaration has its endorsement in the period.
    int HaDeclaracoesExportacao();

    // ---- Accounts ----
    std::string ContaAnalitica(const std::string& Registro, const std::string& Qualificador);
    std::string ContaAnaliticaCFOP(int CFOP);
    std::string ContaContabilProduto(const std::string& Produto, const std::string& Direcao);
    std::string ContaContabilItem(const std::string& Produto, int CFOP, const std::string& Direcao,
                                  const std::string& Registro);
    // The analytic totals of one booked purchase from its fiscal items, the
    // ICMS credits added to TotalCreditosICMS. Each item is (CST of the
    // purchase item, CFOP, rate, value, base, ICMS, ST base, ST, IPI).
    void SomarItemAnalitico(const std::string& CST, int CFOP, double Aliquota, rtl::Currency Valor,
                            rtl::Currency BaseCalcICMS, rtl::Currency ValorICMS, rtl::Currency BaseCalcICMSSubst,
                            rtl::Currency ValorICMSSubst, rtl::Currency ValorIPI);
    // The analytic total of (CST, CFOP, rate), appended with zeros when new.
    TRegistroAnalitico& EntradaAnalitica(const std::string& CST, int CFOP, double Aliquota);
    // One C190 per analytic total, in creation order.
    void GravarRegistrosC190(spedfiscal::TDeclaracaoSPED& Declaracao);
    // An adjustment row of a document's fiscal observation (C197).
    struct TAjusteDocumento {
        int Texto = 0;
        std::string Codigo, Descricao, Item;
        rtl::Currency Base, ICMS, Outros;
        double Aliquota = 0;
    };
    // The adjustment rows of the statement (TEXTO, COD_AJUSTE,
    // DESCRICAO_COMPLEMENTAR, COD_ITEM, BASECALC_ICMS, ALIQ_ICMS, VALOR_ICMS,
    // VALOR_OUTROS), read to its end and closed.
    static std::vector<TAjusteDocumento> LerAjustesDocumento(db::TIBSQL& Consulta_);
    // C195 of the observation and a C197 per adjustment row of its text
    // (the code padded to ten characters when CompletarCodigo).
    void GravarObservacaoC195(spedfiscal::TDeclaracaoSPED& Declaracao, int Codigo,
                              const std::vector<TAjusteDocumento>& Ajustes, bool CompletarCodigo);
    // The observation register (C195, D195) of the text and, after it, an
    // adjustment register (C197, D197) per adjustment row of that text, in
    // their order; the rate to two decimals when ArredondarAliquota.
    template <class Observacao, class NovoAjuste>
    static void GravarObservacao(Observacao& o, NovoAjuste Novo, int Codigo,
                                 const std::vector<TAjusteDocumento>& Ajustes, bool CompletarCodigo,
                                 bool ArredondarAliquota);

private:
    TParametros& Parametros() const;
    db::TIBDatabase* banco() const;
    // A statement on the run's read transaction (started on first use).
    std::unique_ptr<db::TIBSQL> Consulta(const std::string& SQL);
    // Runs a statement over the file's period (its :DATA_INICIAL and :DATA_FINAL).
    void ExecutarNoPeriodo(db::TIBSQL& Consulta_);
    // A statement kept for the run, made on first use.
    db::TIBSQL& Preparada(std::unique_ptr<db::TIBSQL>& Consulta_, const char* SQL);
    // The progress window's status, position 0 and maximum (no window: nothing).
    void Progredir(const char* Status, int Maximo);
    void Avancar();
    // 1 when the items without movement are listed (the inventory, a
    // February file or block K).
    int ParametroInventario() const;
    void GerarRegistrosC100Compras(spedfiscal::TDeclaracaoSPED& Declaracao);
    // The steps of GerarRegistrosC100Compras, over the purchase being written.
    struct TCompraC100;
    void AbrirComprasC100(TCompraC100& Compra);
    void LerCompraC100(TCompraC100& Compra);
    void ConferirTotaisCompraC100(const TCompraC100& Compra);
    // False for a cancelled purchase, whose C100 is all it has.
    bool GravarRegistroC100Compra(spedfiscal::TDeclaracaoSPED& Declaracao, const TCompraC100& Compra);
    void GravarReferenciasCompra(spedfiscal::TDeclaracaoSPED& Declaracao, TCompraC100& Compra);
    void GravarRegistroC120Compra(spedfiscal::TDeclaracaoSPED& Declaracao, TCompraC100& Compra);
    void GravarRegistrosC140Compra(spedfiscal::TDeclaracaoSPED& Declaracao, TCompraC100& Compra);
    void GravarRegistrosC170Compra(spedfiscal::TDeclaracaoSPED& Declaracao, const TCompraC100& Compra);
    void GravarObservacoesCompra(spedfiscal::TDeclaracaoSPED& Declaracao, TCompraC100& Compra);
    // The consumer notes of the period (model 02) and, for profile A, each
    // one with its items.
    struct TNotaNFVC;
    void GerarRegistrosC350(spedfiscal::TDeclaracaoSPED& Declaracao, const std::vector<TNotaNFVC>& Notas);
    void GerarRegistrosC100Notas(spedfiscal::TDeclaracaoSPED& Declaracao);
    // The steps of GerarRegistrosC100Notas, over the note being written.
    struct TNotaC100;
    void AbrirNotasC100(TNotaC100& Nota);
    void LerNotaC100(TNotaC100& Nota);
    void ConferirTotaisNotaC100(const TNotaC100& Nota);
    // False for a cancelled note, whose C100 is all it has.
    bool GravarRegistroC100Nota(spedfiscal::TDeclaracaoSPED& Declaracao, const TNotaC100& Nota);
    void ExigirCamposC100(const TNotaC100& Nota);
    void GravarRegistroC101Nota(spedfiscal::TDeclaracaoSPED& Declaracao, const TNotaC100& Nota);
    void LerTextosNotaC100(TNotaC100& Nota);
    void GravarRegistrosC110Nota(spedfiscal::TDeclaracaoSPED& Declaracao, TNotaC100& Nota);
    void GravarReferenciasNota(spedfiscal::TDeclaracaoSPED& Declaracao, TNotaC100& Nota);
    void GravarRegistroC113Chave(spedfiscal::TDeclaracaoSPED& Declaracao, TNotaC100& Nota, const std::string& Chave);
    void GravarRegistrosC140Nota(spedfiscal::TDeclaracaoSPED& Declaracao, TNotaC100& Nota);
    void GravarRegistrosC170Nota(spedfiscal::TDeclaracaoSPED& Declaracao, const TNotaC100& Nota);
    void GravarRegistrosC190Nota(spedfiscal::TDeclaracaoSPED& Declaracao, const TNotaC100& Nota);
    void GravarObservacoesNota(spedfiscal::TDeclaracaoSPED& Declaracao, TNotaC100& Nota);
    // A booked purchase's note total as its entry computes it (SUBTOTAL and
    // the charges its AD_*_TNOTA flags add, less the retention).
    static rtl::Currency TotalNotaCompra(db::TIBSQL& Compra);
    // The bills of the models ("('06', '28', '66')") booked by entry date in
    // the period and their fiscal items; a bill's items summed into the
    // analytic totals (its ICMS credits added).
    void LerContas(const std::string& Modelos, std::unique_ptr<db::TIBSQL>& Contas, std::unique_ptr<db::TIBSQL>& Itens);
    void SomarItensConta(db::TIBSQL& Itens, int Numero);
    void GerarRegistrosD100Compras(spedfiscal::TDeclaracaoSPED& Declaracao);
    // Block E (ICMS): the month's assessments must exist before anything is
    // written; each group writes its assessments' adjustments and obligations.
    void ValidarApuracaoICMS();
    // The obligations of a register's assessments (E116, E250, E316) are what
    // the register asks to pay, its special debits with it; otherwise the
    // file stops; Desatualizada, when not empty, says why the assessment no
    // longer is the documents' (it is then named to be recalculated).
    void ExigirObrigacoes(const std::vector<int>& Apuracoes, const char* Registro, const std::string& Pai,
                          rtl::Currency Recolher, const char* Apurado, const std::string& Desatualizada = {});
    void GerarAjustesObrigacoesICMS(spedfiscal::TDeclaracaoSPED& Declaracao, int Apuracao, char Grupo);
    // The adjustment fields of a register (E110, E210, E310) are the sums of
    // its assessments' adjustments (E111, E220, E311) of the totals each
    // takes (by the code, CampoDoAjusteICMS); otherwise the file stops,
    // naming each field with both values.
    struct TCampoAjustes {
        const char* Campo;                    // the register's field, "VL_TOT_AJ_DEBITOS"
        const char* Descricao;                // "outros débitos"
        std::vector<std::string> Totais;      // the assessment's totals it sums
        rtl::Currency Valor;                  // as the register writes it
    };
    void ExigirAjustes(const std::vector<int>& Apuracoes, const char* Ajustes, const std::string& Pai,
                       const std::vector<TCampoAjustes>& Campos, const char* Apurado);
    db::TIBDatabase* FBanco;
    std::unique_ptr<db::TIBTransaction> FTransacao;
    std::vector<TContaAnalitica> FContasAnaliticas;
    std::vector<TContaAnaliticaCFOP> FContasCFOP;
    std::unique_ptr<db::TIBSQL> FContaProduto, FContaCFOP;   // after FTransacao: freed before it
    std::unique_ptr<TParametros> FParametros;   // when a connection was given

    rtl::TDateTime FDataInicial = 0;
    rtl::TDateTime FDataFinal = 0;
    std::string FFinalidade = "0";
    char FPerfil = 'A';
    bool FGerarInventario = false;
    int FTipoInventario = 0;
    std::string FMotivoInventario = "01";
    int FSelecaoInventario = 1;
    TListaProdutos FItensInventario;
    bool FGerarBlocoK = false;
    int FLeiauteBlocoK = 0;
    bool FGerarRegistro1601 = false;
    bool FForcarGeracaoRegistros = false;
    bool FConferirConteudo = true;
    bool FContabilizarDebitos5929 = false;
    std::string FNomeArquivo;

    bool FInformarInfCplNFe = false;
    bool FInformarNFRef = true;
    int FCampoValorCTe = 0;

    TIndicadorProgresso* FProgresso = nullptr;
};

template <class Observacao, class NovoAjuste>
void TDMSPED::GravarObservacao(Observacao& o, NovoAjuste Novo, int Codigo,
                               const std::vector<TAjusteDocumento>& Ajustes, bool CompletarCodigo,
                               bool ArredondarAliquota) {
    o.SetObsFiscal(std::to_string(Codigo));
    o.SetTextoComplementar("");
    o.Gravar();
    for (const TAjusteDocumento& a : Ajustes) {
        if (a.Texto != Codigo) continue;
        auto d = Novo();
        d.SetCodigo(CompletarCodigo && a.Codigo.size() < 10 ? CompletarDireita(a.Codigo, 10) : a.Codigo);
        d.SetDescricaoComplementar(a.Descricao);
        d.SetCodItem(a.Item);
        d.SetBaseCalculo(a.Base);
        d.SetAliquota(rtl::Currency::FromDouble(ArredondarAliquota ? rtl::SimpleRoundTo(a.Aliquota, -2) : a.Aliquota));
        d.SetValorICMS(a.ICMS);
        d.SetOutros(a.Outros);
        d.Gravar();
    }
}

}  // namespace quarv
