#pragma once
// The company's fiscal printers (IMPFISCAIS) with the index of each taxed
// rule in the printer (IMPFISCAL_TRIBUTACOES) and of each payment form
// (IMPFISCAL_FORMASPAGTO): a new printer gets one index row per taxed rule
// (1, 2, 3 ...) and one row per payment form (its code), whose rows are
// edited but never added or removed.
//
// The interstate ICMS look-ups that the fiscal notes and the fiscal
// documents use. Each runs one query on a transaction of its own and gives 0
// when no row applies.
#include <string>

#include "business/tax/ValorExato.h"
#include "framework/DadosMCadastro1xN.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

// The printer models, the stored value minus one.
enum TModeloECF {
    meBematech = 0, meSweda, meQuattro, meDaruma, meSchalterElgin, meBematechMFD, meElginMFD
};

class TDMImpFiscais : public TDMCadastro1xN {
public:
    explicit TDMImpFiscais(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                           bool ModoInterno = false);

    db::TIBDataSet dstImpFiscal_FormasPagto;

    std::string GetSQLPrincipal() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;
    void TabelaDetalheAfterOpen(db::TDataSet& DataSet) override;

    // The model's text ("Bematech" ... "Elgin MFD", "-" for any other value)
    // and the value of a text (0 for an unknown one).
    static std::string TextoModelo(int Modelo);
    static int ValorModelo(const std::string& Texto);

private:
    void abrirDetalhes();
    void preencherFormasPagamento();
    bool FPreenchendo = false;
};

// The printer whose description begins with the text, as chosen in the
// search window (0 when none was chosen).
int EscolherECFPorDescricao(TDMImpFiscais& Modulo, const std::string& Texto);

// The model of a printer (its stored MODELO minus one; outside the seven
// models for an unknown printer).
int ModeloECF(int ImpFiscal, db::TIBDatabase* BancoDados = nullptr);

// The interstate rate between two states on a date, for the origin of the
// goods (the first digit of the ICMS CST): the imported rate for imported
// goods and national goods of more than 40 % imported content (origins 1, 2,
// 3 and 8), the national rate for origins 0, 4, 5, 6 and 7 (the last two are
// imports without a national equivalent, which keep the interstate rate); 0
// for any other origin.
TValorExato AliquotaInterestadual(const std::string& UFOrigem, const std::string& UFDestino, int Origem,
                                  rtl::TDateTime DataEmissao, db::TIBDatabase* BancoDados = nullptr);

// The internal rate of the product's outgoing tax rule for the state, with
// its internal base reduction and the rule's FCP rate (both 0 when none).
TValorExato AliquotaInternaDestino(const std::string& Produto, const std::string& UF, TValorExato& ReducaoBC,
                                   TValorExato& FCP, db::TIBDatabase* BancoDados = nullptr);

// The destination state's share (%) of the rate difference on the date.
TValorExato PercentualPartilhaDestino(rtl::TDateTime DataEmissao, db::TIBDatabase* BancoDados = nullptr);

// The FCP rate of the product's outgoing tax rule for the state.
TValorExato AliquotaFCPDestino(const std::string& Produto, const std::string& UF,
                               db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
