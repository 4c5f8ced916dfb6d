#pragma once
// The client classes (CLASSESCLI): the fine, interest and grace days charged
// to late receivables of the class's clients, as percentages or as fixed
// amounts by tiers of document value (CLASSESCLI_MULTA, CLASSESCLI_JUROS).
// Saving a changed class can push the new terms to its clients' open
// receivables; that happens only once the class was saved.
#include <string>
#include <vector>

#include "framework/DadosMCadastro1xN.h"
#include "platform/rtl/Currency.h"

namespace quarv {

class TDMClassesCliente : public TDMCadastro1xN {
public:
    explicit TDMClassesCliente(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                               bool ModoInterno = false);

    db::TIBDataSet dstJuros;   // interest tiers

    // The class as last read.
    struct TValoresClasse {
        int Codigo = 0;
        std::string Descricao;
        double MultaAtraso = 0;
        double TaxaJuros = 0;
        int Carencia = 0;
        int TipoMulta = 0;
        int TipoJuros = 0;
    };
    TValoresClasse FValores;
    bool FMultasAlteradas = false;
    bool FJurosAlterados = false;

    std::string GetSQLPrincipal() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void AntesGravar(bool& Cancelar) override;
    void AposGravar() override;
    void Desistir(bool Manter = false) override;

    // The % of the tier that applies to an amount (the highest base not above
    // it; 0 without one, and for an amount of 0) from the tier set's field.
    double PercentualFaixa(db::TIBDataSet& Faixas, const std::string& Campo, rtl::Currency Valor);

private:
    struct TFaixa {
        rtl::Currency Base, Valor;
    };
    struct TAtualizacaoReceber {
        bool Pendente = false;
        int Classe = 0;
        int TipoMulta = 0, TipoJuros = 0;
        double Multa = 0, Juros = 0;
        int Carencia = 0;
        TValoresClasse Antigos;
        std::vector<TFaixa> Multas, Juros_;
    };
    void lerValores();
    void abrirFaixas();
    std::vector<TFaixa> faixas(db::TIBDataSet& d, const std::string& campo);
    void atualizarReceber(const TAtualizacaoReceber& a);
    TAtualizacaoReceber FAtualizacao;
    bool FDerivando = false;
};

// The shared class module (on the main connection), made on first use.
TDMClassesCliente& DMClassesCliente();
void LiberarDMClassesCliente();

}  // namespace quarv
