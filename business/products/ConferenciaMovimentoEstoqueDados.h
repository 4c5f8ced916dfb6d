#pragma once
// Stock-movement checking: a checker reads every product of a movement (a
// sale without delivery, an outgoing transfer or remittance, a return to a
// supplier, a pending delivery or a purchase entry) and the check compares
// what was read with what the movement says. Every reading is committed at
// once, so a check survives a crash and is resumed by its checker; another
// user is refused an open check.
#include <functional>
#include <string>
#include <vector>

#include "common/Usuario.h"
#include "platform/rtl/Currency.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

// The movement kinds a check refers to (ITEM_CONFERENCIA_MOV_ESTOQUE.TIPO).
enum TTipoMovimentoConferencia : int {
    tmcEntradaCP = 1,
    tmcEntradaRD = 2,
    tmcVenda = 6,
    tmcDevolucaoFornecedor = 7,
    tmcEntradaET = 8,
    tmcTransferencia = 9,
    tmcRemessa = 15,
    tmcEntrega = 16,
    // Entries of type "DV": a kind of their own, so that a remittance and an
    // entry of one number never share a check.
    tmcEntradaDV = 17,
};

// The list's ORIGEM text of a kind.
std::string OrigemMovimentoConferencia(int Tipo);

// The list's filters: the date, a number (0 any), the kinds shown and
// whether closed checks are shown too.
struct TFiltroPendentes {
    double Data = 0;
    int Numero = 0;
    bool Venda = true, Transferencia = true, Devolucao = true, Entrega = true, Entrada = false;
    bool Encerradas = false;
};

// A movement of the list, with the situation of its latest check (-1 none).
struct TMovimentoPendente {
    int Tipo = 0, Numero = 0, Destinatario = 0, Endereco = 0, SituacaoConferencia = -1;
    std::string Origem, Nome, HoraFmt, Logradouro, NumeroEndereco, Bairro, CEP, Cidade, UF;
    double Data = 0;
    rtl::Currency ValorTotal;
};

// The movements of the filters' date (and number) whose kind is shown and,
// unless closed checks are shown, whose latest check is not closed.
std::vector<TMovimentoPendente> MovimentosPendentes(const TFiltroPendentes& Filtro, db::TIBDatabase* bd = nullptr);
// The latest date before (Posterior: the earliest after) Data of a movement of
// a kind shown; "Não há movimento pendente anterior" ("... posterior") when none.
double DataPendenteAnterior(const TFiltroPendentes& Filtro, double Data, db::TIBDatabase* bd = nullptr);
double DataPendentePosterior(const TFiltroPendentes& Filtro, double Data, db::TIBDatabase* bd = nullptr);

struct TLinhaConferencia {
    int Item = 0;
    std::string Produto, Descricao, Unidade;
    double Fator = 1, Prevista = 0, Aferida = 0;
    std::string CodigoBarras, Locacao;
};

struct TTotalConferencia {
    std::string Produto, Descricao, Unidade;
    double Fator = 1, Prevista = 0, Aferida = 0;
    int Volumes = 0;
    bool EtiquetaProduto = false, EtiquetaVolume = false;
};

// The check's header as the dialog shows it.
struct TCabecalhoConferencia {
    double Data = 0;
    std::string HoraFmt, NomeDestinatario, NomeColetador, NomeConferente, Observacoes;
    int Destinatario = 0, Coletador = 0;
    std::string Logradouro, NumeroEndereco, Complemento, Bairro, CEP, Cidade, UF;
};

struct TVendedorConferencia {
    int Codigo = 0;
    std::string Nome;
};

class TDMConferenciaMovimentoEstoque {
public:
    explicit TDMConferenciaMovimentoEstoque(db::TIBDatabase* BancoDados = nullptr);

    struct TConfig {
        bool PermitirDiferenca = true, PermitirAdicionar = false, HabilitarQuantidade = true;
        // The label layouts last used.
        int EtiquetaProduto = 0, EtiquetaVolume = 0;
    } FConfig;

    // The confirmation of a new check (the text shown); default: the
    // question, No by default.
    std::function<bool(const std::string&)> Confirmar;

    // The open check of the movement, else its latest closed one; 0 when
    // none (cancelled checks are ignored).
    int LocalizarConferencia(int Tipo, int Numero);
    // Opens the movement's check, making it (after the confirmation) when
    // there is none. "Conferência já iniciada pelo usuário %5.5d:%s" when
    // another user started the open check; false when not confirmed.
    bool IniciarConferencia(int Tipo, int Numero);
    // A reading "[quantity*]code" (the quantity before "*" only while the
    // setting allows it), added or, with Remover, taken away and spread over
    // the product's lines; committed at once.
    void RegistrarLeitura(const std::string& Texto, bool Remover, double Quantidade = 1);
    void SetQuantidadeVolumes(int Volumes);
    // The collector by code ("Coletador '%s' não encontrado" when no
    // employee has it; 0 clears it).
    void SetColetador(int Codigo);
    void SetObservacoes(const std::string& Texto);
    // Previews (or prints) the statement "ConfMovEstoque1" of the check.
    void ImprimirDemonstrativo(bool Visualizar = true);
    // Before labels are printed again: "Nenhum registro selecionado" without
    // totals; a user who is not MASTER needs a MASTER authoriser once any
    // label of the check was printed. False when not authorised.
    bool AutorizarReimpressaoEtiquetas();
    // The label flags of the totals as the label dialog left them, each kept
    // set when it was set before; committed.
    void ConsolidarEtiquetasGeradas(const std::vector<TTotalConferencia>& Novos);
    // The labels of the totals: product labels of the rows marked with the
    // product layout, and the volume layout's report of the check. Both
    // layouts are kept as the last used.
    void ImprimirEtiquetasConferencia(const std::vector<TTotalConferencia>& Totais, int EtiquetaProduto,
                                      int MedidasProduto, int EtiquetaVolume);
    // Closes the open check: "Informe a quantidade de volumes" without
    // volumes; a difference needs the setting and a user (or an authoriser)
    // who is MASTER or holds LIBERASEST. False when not authorised.
    bool FinalizarConferencia();
    // Cancels the check after the confirmation; false when not confirmed.
    bool CancelarConferencia();

    db::TIBDatabase* BancoDados() const { return FBancoDados; }
    int ID() const { return FID; }
    int Situacao() const { return FSituacao; }
    int Conferente() const { return FConferente; }
    int Volumes() const { return FVolumes; }
    bool ConferenciaAberta() const { return FID > 0 && FSituacao == 0; }
    const std::vector<TLinhaConferencia>& Linhas() const { return FLinhas; }
    const std::vector<TTotalConferencia>& Totais() const { return FTotais; }
    const TCabecalhoConferencia& Cabecalho() const { return FCabecalho; }
    // The product of the last reading (code and description).
    const std::string& ProdutoAtual() const { return FProdutoAtual; }
    const std::string& DescricaoProdutoAtual() const { return FDescricaoProdutoAtual; }
    // The sellers of the check's sales.
    const std::vector<TVendedorConferencia>& Vendedores() const { return FVendedores; }
    // Rereads the check's lines and totals.
    void Recarregar();

private:
    db::TIBDatabase* FBancoDados;
    int FID = 0, FSituacao = -1, FConferente = 0, FVolumes = 0, FTipo = 0, FNumero = 0;
    std::vector<TLinhaConferencia> FLinhas;
    std::vector<TTotalConferencia> FTotais;
    TCabecalhoConferencia FCabecalho;
    std::string FProdutoAtual, FDescricaoProdutoAtual;
    std::vector<TVendedorConferencia> FVendedores;

    void lerCabecalho();
    void abrir(int ID);
    void criar(int Tipo, int Numero);
};

}  // namespace quarv
