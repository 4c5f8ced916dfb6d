#pragma once
// The order receipt ("comprovante"): the document given to the client for a
// sale, quotation, service order, conditional, pre-sale or table order, in
// one of four forms: 0 the text page of a dot-matrix printer, 1 the graphic
// report "Pedido1" (or the one the client's setting names), 2 the
// pre-printed "Pedido2", 3 the receipt printer (or "Pedido3" on a graphic
// station, or as a preview). And the collection statement "Coleta1".
//
// The stored order is read once into TDadosComprovante; the text page and
// the receipt-printer lines are built from it by plain functions, so that
// their layout is tested (and measured) without a database.
#include <functional>
#include <string>
#include <vector>

#include "common/CamposComprovante.h"
#include "framework/PaginaTexto.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}
namespace report {
struct TPreparedReport;
}

namespace quarv {

enum class TZoomRelatorio;

// ---- The text page of a dot-matrix printer ----

// The pitch of a write: 10, 12, 17 or 20 characters per inch.
enum class TFonteTexto { Normal10, Comprimida12, Comprimida17, Comprimida20 };

// Pages of positioned texts. Columns count in the page's own 10-pitch grid
// (column 60 is six inches in), whatever the pitch of the text written
// there, as the dot-matrix layouts place them.
class TPaginasTexto {
public:
    explicit TPaginasTexto(int linhasPagina = 66);
    int LinhasPagina() const { return linhas_; }
    void Escrever(int linha, int coluna, std::string texto, TFonteTexto fonte = TFonteTexto::Normal10);
    void NovaPagina();
    int Paginas() const { return static_cast<int>(paginas_.size()); }
    // The pages as text (each write at its column, form feeds between pages).
    std::string Texto() const;
    // The bytes for an ESC/P printer: reset, 1/6-inch lines, the page length;
    // each write at its absolute position in its pitch, accents removed and
    // in code page 850; CR LF after each line and a form feed after each page.
    // Another language gets the same pages as a text page of its own
    // (TPaginaTexto) gives them; a graphic printer gets no bytes.
    std::string DadosImpressora(TLinguagemImpressora Linguagem = liEscP) const;
    // The pages as the preview and the PDF show them: a monospaced font of
    // each write's pitch, 1/6-inch lines, on letter pages.
    report::TPreparedReport Relatorio(const std::string& titulo) const;

private:
    struct TTrecho {
        int Coluna;
        TFonteTexto Fonte;
        std::string Texto;
    };
    using TLinha = std::vector<TTrecho>;
    int linhas_;
    std::vector<std::vector<TLinha>> paginas_;
};

// ---- The order as the receipts read it ----

struct TPagamentoAVistaComprovante {
    std::string Tipo;   // "VV" cash, "EN" down payment
    rtl::Currency Valor;
    std::string DescricaoForma, SiglaForma;
};

struct TParcelaComprovante {
    std::string NumDoc;   // "0000042/01"
    rtl::TDateTime Vencimento = 0;
    rtl::Currency Valor, ValorPromocional;
    int SituacaoPromocional = 0;
    std::string SiglaForma;
};

struct TPagamentoComprovante {
    std::string Descricao;
    rtl::Currency Valor, Troco;
};

// An item of the text page: the values of the configured columns, in their order.
struct TItemComprovanteTexto {
    std::vector<std::string> Textos;
    std::vector<double> Numeros;
};

struct TItemComprovanteMini {
    double Quantidade = 0;
    std::string Unidade, Codigo, Descricao;
    rtl::Currency ValorUnitario, Total, Desconto;
};

struct TDadosComprovante {
    bool Encontrado = false;
    int Numero = 0;
    std::string Tipo;
    rtl::TDateTime Data = 0;
    int Vendedor = 0;
    std::string NomeVendedor;
    int Ficha = 0;   // NUMCTRLVEND
    std::string ListaNotasFiscais;
    int Autorizado = 0;
    std::string NomeAutorizado;
    int Transportador = 0;
    std::string NomeTransportador;
    std::string ObsCupom, Observacoes;
    rtl::Currency Subtotal, VDesconto, Creditos, TotalGeral;
    double PDesconto = 0;
    std::string TipoVendaPrazo, DescricaoPrazo;
    std::vector<TPagamentoAVistaComprovante> AVista;   // one per header row
    int Cliente = 0;
    std::string NomeCliente, CPFCNPJ, RGIE, Fantasia, TipoPessoa, Telefone;
    std::string Endereco, Bairro, CEP, Cidade, UF;
    // The service order's object and row.
    std::string Equipamento, SerieEquipamento, Marca, Modelo, Proprietario, Responsavel;
    double Odometro = 0;
    int SituacaoOS = 0;
    bool BoxRapido = false;
    rtl::TDateTime DataAbertura = 0, HoraAbertura = 0, DataEncerramento = 0, HoraEncerramento = 0;
    bool TemAbertura = false, TemEncerramento = false;
    rtl::Currency TotalProdutos, TotalServicos;
    rtl::Currency Frete, Seguro, Despesa;
    std::vector<TParcelaComprovante> Parcelas;
    std::vector<TPagamentoComprovante> Pagamentos;
    std::vector<TItemComprovanteTexto> ItensTexto;
    std::vector<TItemComprovanteMini> ItensMini;
    // A table order: its table and payers (none: no table row).
    bool TemMesa = false;
    int Mesa = 0;
    int QtdPagantes = 0;
};

// What the receipts take from the company, the station and the settings.
struct TConfigComprovante {
    std::string NomeEmpresa, RazaoSocial, CNPJCPF, InscricaoEstadual, Endereco, CEP, Cidade, UF, Telefone;
    std::string RamoComercial;
    int ValidadeOrcamento = 0;
    bool MostrarCNPJ = true;
    bool MostrarDetalhesOS = false;
    bool MostrarPercentualDesconto = true;
    int TamPapel = 0;   // TAMPAPEL: 1 a full page, anything else half
    bool SimularA4 = false;
    int CampoObservacoes = 0;   // OBSCOMP
    std::string MensagemOrcamento, MensagemOS, MensagemCondicional, MensagemVenda;
    std::string Versao;       // the program's file version
    rtl::TDateTime Agora = 0;
    std::vector<RCamposComprovante> Colunas;   // the evaluated receipt columns
};

// Situation texts of a service order (0 "Pendente" .. 5 "Cancelada").
std::string TextoSituacaoOS(int situacao);

// Reads the order (nothing found: Encontrado false); the item queries only
// when asked.
TDadosComprovante LerDadosComprovante(int Numero, const TConfigComprovante& Config, bool ItensTexto, bool ItensMini,
                                      db::TIBDatabase* bd = nullptr);
TConfigComprovante LerConfigComprovante(db::TIBDatabase* bd = nullptr);

// The text page of the order (form 0).
TPaginasTexto MontarComprovanteMatricial(const TDadosComprovante& d, const TConfigComprovante& c);
// The receipt-printer lines of one copy (form 3): N and C are the printer's
// column counts in the normal and the condensed font.
std::vector<std::string> LinhasComprovanteMiniImpressora(const TDadosComprovante& d, const TConfigComprovante& c,
                                                         int N, int C);

// ---- Printing ----

// The order in the form asked: "Parcelamento do pedido %d inconsistente.
// Corrija e tente novamente" when the stored payments of a sale do not add
// up, "Tipo de relatório inválido" for another form.
void ImprimirPedido(int Numero, int Formulario, bool Visualizar, int Copias, db::TIBDatabase* bd = nullptr);
void ImprimirPedidoMatricial(int Numero, bool Visualizar, int Copias, db::TIBDatabase* bd = nullptr);
void ImprimirPedidoMiniImpressora(int Numero, int Copias, db::TIBDatabase* bd = nullptr);
void ImprimirPedidoGrafico(int Numero, const std::string& Relatorio, bool Visualizar, TZoomRelatorio Zoom, int Copias,
                           db::TIBDatabase* bd = nullptr);
// The collection statement of a sale, service order or conditional; for
// any other order nothing is printed and nothing said.
void DemonstrativoColeta(int Numero, bool Visualizar, db::TIBDatabase* bd = nullptr);

// Where a text page goes: by default the preview window ("Visualizar
// Impressão", which sends it by e-mail as a PDF), or the text printer the
// user chooses (copies times). Tests may replace either.
struct TSaidaTexto {
    std::function<void(const TPaginasTexto& paginas, const std::string& titulo, const std::string& email)> Visualizar;
    std::function<void(const std::string& dados, const std::string& titulo, int copias)> Imprimir;
};
void RegistrarSaidaTexto(TSaidaTexto saida);
// The station's receipt printer (by default the one of the station's "INF"
// settings); tests may take the lines instead.
struct TSaidaMiniImpressora {
    std::function<void(const std::vector<std::string>& linhas, int copias)> Imprimir;
};
void RegistrarSaidaMiniImpressora(TSaidaMiniImpressora saida);
// The text pages to the preview (or to the registered output).
void VisualizarPaginasTexto(const TPaginasTexto& paginas, const std::string& titulo, const std::string& email);
// Lines to the registered receipt-printer output, if one is (true), as they are.
bool DesviarMiniImpressora(const std::vector<std::string>& linhas, int Copias);
// The station's receipt printer: its condensed-font columns, and the lines
// printed with their tags, once per copy.
int ColunasCondensadasMiniImpressora(db::TIBDatabase* bd = nullptr);
void EnviarMiniImpressora(const std::vector<std::string>& linhas, int Copias, db::TIBDatabase* bd = nullptr);

// The catalogue entries of the receipt templates ("Pedido1", "Pedido2",
// "Pedido3", "Coleta1").
void RegistrarRelatoriosComprovante();

}  // namespace quarv
