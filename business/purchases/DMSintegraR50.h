#pragma once
// The fiscal records of a goods entry, in the shape of the Sintegra records
// 50 and 54: the master row of the document (model, series, key, situation,
// utility-bill data), the synthetic grid by CFOP and ICMS rate, one
// analytic row per entry item with its bases and values, the standard texts
// of the document and the ICMS adjustment lines under them.
//
// The entry register owns the module: it hands over its header and item
// data sets and its transaction, saves the five data sets first in its own
// save, checks them before saving (ValidarValores) and drops the record of
// an entry whose note the company issues itself.
//
// The grid follows the item rows and the master sums follow the grid, by
// differences against the values each row had when it became current.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Component.h"

namespace db {
class TIBSQL;
}
namespace ui {
class TProgressBar;
}

namespace quarv {

// The NF-e access-key check digit of the first 43 digits (modulo 11, weights
// 2 to 9 from the right; remainders 0 and 1 give 0); -1 when the text is not
// 43 digits.
int DigitoChaveR50(const std::string& Digitos43);
// The short model text: "01" gives "1", "1x" with a digit the model itself,
// "20" to "26" the model itself, anything else empty.
std::string DescricaoModeloR50(const std::string& Modelo);

// A field of the entry that its record copies: the entry's column, the record's.
struct TCampoDaEntradaR50 {
    const char* Entrada;
    const char* Registro;
};
// The entry's fields the record copies, the model first (the key goes by it).
const std::vector<TCampoDaEntradaR50>& CamposDaEntradaR50();

// The entry CST of a tax ("ipi", "pis", "cofins") an entry of the type takes
// for the supplier's exit code: the entry code the setting
// "impostos.<tax>.cst_entrada_<type>_<code>" gives it, else the IPI's entry
// pair (50 to 55 give 00 to 05, 99 gives 49); "" when neither gives an
// entry code (PIS and COFINS then left to the user).
std::string CSTEntradaDaSaida(const char* Imposto, const std::string& TipoEntrada, const std::string& Codigo,
                              db::TIBDatabase* Banco = nullptr);

class TDMSintegraR50 : public ui::TComponent {
public:
    TDMSintegraR50(ui::TComponent* AOwner, db::TDataSet* Itens, db::TDataSet* Cabecalho);
    ~TDMSintegraR50() override;

    // The lookups' own read-committed transaction.
    db::TIBTransaction TRQuery;
    // The five editable sets (cached updates, on the owner's transaction).
    db::TIBDataSet dstR50M, dstR50D, dstR54, dstObservacoes, dstAjustesBenInc;
    // Lookups: the texts offered, the voltage groups, the subscriber types,
    // the consumption classes of the model and the adjustment codes of the
    // company's state valid at the entry date.
    db::TIBDataSet qyObservacoes, qryGrupoTensao, qryTipoAssinante, qryClasseConsumo, tblAjustesICMS;

    // True while the owner applies its updates (the records are not reopened then).
    std::function<bool()> AplicandoAtualizacoes;
    // Called before an entry item is put in edit by the module (the owner
    // takes its snapshot of the item for its header sums).
    std::function<void()> AntesEditarItem;

    void SetBancoDados(db::TIBDatabase* Database);
    void SetTransacao(db::TIBTransaction* Transacao);
    void SetDataEntrada(rtl::TDateTime Data);
    rtl::TDateTime DataEntrada() const { return FDataEntrada; }

    void Sincronizar();
    void Editar();
    void Recalcular(ui::TProgressBar* ProgressBar = nullptr);
    void Limpar();
    void AtualizarItem();
    void ValidarValores();
    // At the entry's save: the record's copies of the entry's fields take
    // the entry's values, unless the record holds one of its own (typed on
    // its page, apart from the entry's); those are returned as the message
    // that tells the user, empty when entry and record agree.
    std::string AcompanharEntrada();
    void ExcluirRegistro();
    std::unique_ptr<rtl::TStringList> ListarAjustes();
    bool Interno() const { return FInterno; }

    // The ten sums of a grid row and of the master.
    static const char* const CamposSoma[10];

private:
    struct TValores {
        int CFOP = 0;
        double Aliquota = 0;
        bool Vazio = true;
        rtl::Currency Valor[10];   // in the order of CamposSoma
    };
    db::TDataSet* FItens;
    db::TDataSet* FCabecalho;
    db::TIBDatabase* FBancoDados = nullptr;
    rtl::TDateTime FDataEntrada = 0;
    bool FInterno = false;
    bool FAtualizandoGrade = false;
    int FMaiorAjuste = 0;
    TValores FGrade, FItem;
    std::string FUF;
    // Settings read at creation.
    bool FUsarCreditoPISCOFINS = false, FIncluirICMS = false, FIncluirICMSST = true, FIncluirIPI = true,
         FIncluirDeson = true;
    int FOrigemBCPISCOFINS = 0;
    // The CST keys read during one rebuild, and the products' codes.
    std::map<std::string, std::string> FCSTs;
    // The values the record last took from its entry, by the record's column.
    std::map<std::string, std::string> FCopiados;
    struct TCSTProduto {
        bool Achou = false;
        std::string IPI, PIS, COFINS;
        int Tipo = 0;
    };
    std::map<std::string, TCSTProduto> FProdutos;

    void definirMestre();
    void definirGrade();
    void definirItens();
    void definirTextos();
    void definirConsultas();
    void lerConfiguracoes();
    void abrirConsultas();
    void abrirDetalhes();
    void abrirClassesConsumo();
    void filtrarAjustes();

    TValores valoresGrade();
    TValores valoresItem();
    void somarGrade(const TValores& Valores, int Sinal);
    bool localizarGrade(int CFOP, double Aliquota);
    void excluirTudo();
    void copiarDaEntrada(const TCampoDaEntradaR50& Campo, const db::TField& Entrada);
    void zerarMestre();

    // The item row's ICMS situation (2nd and 3rd characters of CST_ICMS).
    std::string situacao();
    void basesPorSituacao();
    void baseIPI();
    void basePISCOFINS(const char* Base, const char* CST);
    bool posicionarItem();
    std::string cstEntrada(const char* Imposto, const std::string& CodigoProduto);
    TCSTProduto cstsProduto(const std::string& Produto);
    // The ICMS rate of the current item's fiscal record: the rate of the
    // credit the shop takes on it, else the note's own (the document's tax,
    // which the files declare whether the shop takes the credit or not), but
    // none for goods bought for use and consumption, which give no credit:
    // an entry's base and ICMS are the credit its records declare (the
    // assessment's credits and SPED's E110 are their sum), so such an entry
    // goes to the records' "outras" with neither.
    double aliquotaICMS(db::TDataSet& Item);
};

}  // namespace quarv
