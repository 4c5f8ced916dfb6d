#pragma once
// The label layouts: how client and product labels are printed, drawn on the
// default printer ("G", positions in pixels or millimetres), on a text
// printer in character cells ("M") or by a report template ("R").
// TDMEtiquetas is their register: the layout with its graphic and text
// measures, its fields and pictures (ETIQ_CAMPOS, by kind: 0 clients, 1
// products) and its template's name, all saved together.
#include <string>

#include "framework/DadosMCadastro.h"

namespace rtl {
class TStringList;
}

namespace quarv {

// The kinds of label a layout's fields belong to.
enum TTipoEtiqueta { teClientes = 0, teProdutos = 1 };

// The folder of the user's label pictures, where a chosen picture is copied
// (in the user's data folder, created when missing), with a trailing
// separator.
std::string PastaImagensEtiquetas();
// The file of a label picture: the user's, else the one the administrator put
// in the machine-wide settings folder (Etiquetas/Imagens), else the user's.
std::string ArquivoImagemEtiqueta(const std::string& nome);

class TDMEtiquetas : public TDMCadastro {
public:
    explicit TDMEtiquetas(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                          bool ModoInterno = false);

    db::TIBDataSet TBEtiq_Mat;         // text-printer measures (one row)
    db::TIBDataSet TBEtiq_Grf;         // graphic measures (one row)
    // Every field and picture of the layout, both kinds; the open kind is
    // the one shown (the other keeps its edits until the save).
    db::TIBDataSet TBEtiq_Campos;
    db::TIBDataSet dstEtiqRelatorio;   // the template of an "R" layout

    std::string GetSQLPrincipal() override;
    void AoAlterarBancoDados() override;
    void GetDataSets(TADataSets& DataSets) override;
    // A layout that is not "R" keeps no template row.
    void AntesGravar(bool& Cancelar) override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;

    // Shows the fields of the kind for the current layout.
    void AbrirCampos(int Tipo);
    int TipoCampos() const { return FTipoCampos; }
    // A new row of the open kind: a picture or a field.
    void NovoItem(bool Imagem);
    void EditarItem();
    void GravarItem();
    void CancelarItem();
    void ExcluirItem();
    // Deletes every row of the open kind.
    void LimparItens();
    bool ItemEhImagem();
    char GetTipo();

    // The column names of the main select of the clients' (kind 0) or the
    // products' (kind 1) register.
    void CarregarCampos(rtl::TStringList& Lista);
    // The names of the report store's templates.
    void CarregarRelatorios(rtl::TStringList& Lista);

private:
    void abrirLado(db::TIBDataSet& ds);
    // The measures and the template row editable while the layout is.
    void editarLados();
    int FUltimoItem = 0;
    int FTipoCampos = teProdutos;
};

}  // namespace quarv
