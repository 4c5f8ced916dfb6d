#pragma once
// A register with one detail data set (an order and its items, a payment
// term and its instalments). The detail rows are posted and applied with the
// main record; the keys of the open rows are kept so that a detail key typed
// twice is refused; the detail can be searched item by item.
//
// Detail key of a row: the non-empty values of its Tag = 1 fields, in field
// order, joined by ";". Descendants open and close TabelaDetalhe themselves
// (usually in TabelaPrincipalAfterScroll, skipped while FGravando) and call
// ValidarDetalheDuplicado from the validation of the detail key fields.
#include <functional>
#include <string>
#include <unordered_map>

#include "framework/DadosMCadastro.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"

namespace quarv {

class TDMCadastro1xN : public TDMCadastro {
public:
    explicit TDMCadastro1xN(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                            bool ModoInterno = false);
    ~TDMCadastro1xN() override;

    db::TIBDataSet TabelaDetalhe;   // cached updates, on TRLocal

    bool FDetalheAlterado = false;        // a detail row was posted or deleted since creation
    db::TField* FCampoLocalizado = nullptr;   // the last successful item search
    rtl::Variant FValorLocalizado;
    std::string FChaveDetalheAtual;       // key of the current detail row
    rtl::TStringList FChavesDetalhe;      // keys of all detail rows
    std::string FSQLDetalhe;              // the detail select as designed

    void AoAlterarBancoDados() override;
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void GetDataSets(TADataSets& DataSets) override;
    void AposGravar() override;

    // Called by no base operation; descendants decide when.
    virtual void AposExcluirItem();
    // Deletes the current detail row (detail open and not empty, main record
    // in edit, insert or set-key state).
    virtual void ExcluirItemDetalhe();
    // Same conditions; deletes every detail row.
    void ExcluirTodosItensDetalhe();

    std::string GetChaveDetalhe(db::TDataSet& DataSet);
    // Integer value of the field in the last row (0 without rows); the
    // current row is kept.
    int GetUltimoValor(db::TDataSet& DataSet, const std::string& Campo);
    // Numbers the detail rows added since the record was read after the
    // greatest number already stored (UltimoGravado reads what other stations
    // committed; asked only when rows were added) and after the rows kept, in
    // row order: two stations adding rows to one record never take one number.
    // Only the number changes: the detail's hooks stay out of it. Returns the
    // greatest number the rows hold.
    int NumerarNovosDetalhes(const std::string& Campo, const std::function<int()>& UltimoGravado);
    bool ExisteChaveDetalhe(const std::string& Chave);
    // "Registro duplicado!" when the key of the row being edited (read from
    // the field's data set) is another row's key.
    void ValidarDetalheDuplicado(db::TField& Campo);

    // Locates a detail row by one field: texts case-insensitive on their
    // beginning, other fields exact. "%s '%s' não localizado" when none.
    void LocalizarItem(db::TField& Campo, const std::string& Valor);
    // The next row matching the last successful search (nothing without one).
    void LocalizarProximo();

    // ---- Handlers of TabelaDetalhe (descendants call the base first) ----
    virtual void TabelaDetalheAfterDelete(db::TDataSet& DataSet);
    virtual void TabelaDetalheAfterOpen(db::TDataSet& DataSet);
    virtual void TabelaDetalheAfterPost(db::TDataSet& DataSet);
    virtual void TabelaDetalheAfterScroll(db::TDataSet& DataSet);
    virtual void TabelaDetalheNewRecord(db::TDataSet& DataSet);

protected:
    // The main record is in edit, insert or set-key state and the detail is
    // open with rows.
    bool PodeExcluirItem() const;

private:
    bool localizarAPartirDe(int recNo);
    // The entry of the current row's key in FChavesDetalhe (-1 when none):
    // first where the row's entry was last seen, for the entries keep the
    // rows' order while rows are only scrolled and edited; else searched.
    int posicaoChaveAtual() const;
    int FPosicaoChaveAtual = -1;
    // How many rows have each key (as FChavesDetalhe compares them), so
    // that a duplicate is found without reading every key.
    std::unordered_map<std::string, int> FContagemChaves;
    std::string chaveComparada(const std::string& chave) const;
    void contarChave(const std::string& chave, int quantas);
    void limparChaves();
};

}  // namespace quarv
