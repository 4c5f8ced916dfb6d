#pragma once
// "Pesagem": the weighed lots, a new one weighed or one changed with its
// seals; and "Lacres", the seals dialog of the lot in edit.
#include <memory>
#include <string>
#include <vector>

#include "ore/JanelasMinerio.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TMemo;
class TSpeedButton;
class TStringGrid;
}  // namespace ui

namespace quarv::vovozez {

class TDMListaMinerio;

class TDMPesagem;
class TDMCooperados;
class TDMCliente;
class TDMProduto;
struct TLacre;

// The seals of a lot or a shipment (its list, typed only while its owner
// is in edit; the owner's key shown under "Entrada #" or "Embarque #").
class TFormLacres : public ui::TForm {
public:
    TFormLacres(ui::TComponent* AOwner, std::vector<TLacre>& lacres, bool emEdicao, int id,
                const std::string& rotulo = "Entrada #");
    ui::TEdit* edEntradaID;
    ui::TStringGrid* grdLacres;
    ui::TEdit* edLacre;
    ui::TEdit* edBigBag;
    ui::TButton *btnNovo, *btnConfirmar, *btnCancelar, *btnRemover, *btnFechar;
    // 0 none being typed, 1 a new seal, 2 the current one changed.
    int Estado() const { return estado_; }
    void Novo();
    void Confirmar();
    void Cancelar();
    void Remover();
    void AlterarAtual();

private:
    void mostrar();
    std::vector<TLacre>& lacres_;
    bool emEdicao_;
    int estado_ = 0;
};

class TFormPesagem : public ui::TForm {
public:
    explicit TFormPesagem(ui::TComponent* AOwner);
    ~TFormPesagem() override;

    TDMPesagem& DM() { return *dm_; }
    ui::TStringGrid* grdEntradas;
    ui::TEdit *edData, *edLote, *edCooperado, *edNomeCooperado, *edProduto, *edDestinatario, *edNomeDestinatario,
        *edPesoUmido;
    ui::TLabel* lblDescricaoProduto;
    ui::TMemo* edLacre;
    ui::TButton *btnLacre, *btnNovo, *btnAlterar, *btnGravar, *btnDesistir, *btnExcluir, *btnFechar;
    // The searches (F5) of the member, recipient and product, and the
    // lot's change history.
    ui::TSpeedButton *btnPesquisarCooperado, *btnPesquisarDestinatario, *btnPesquisarProduto;
    ui::TButton* BtHistoAlt;
    // "Relatórios": "&Recibo - Cooperado", "R&ecibo - Destinatário...",
    // "Demonstrativo - &Lacres", "&Etiquetas...".
    ui::TButton* btnRelatorios;
    ui::TPopupMenu* MenuRelatorios;
    ui::TMenuItem *ReciboCooperado1, *ReciboDestinatario1, *DemonstrativoLacres1, *Etiquetas1;

    void Listar();
    void Mostrar();
    void Novo();
    void Alterar();
    void Gravar();
    void Desistir();
    void Excluir();
    void Lacres();
    // A field left: its value goes into the lot (member and recipient
    // looked up, the date questioned).
    void CampoAlterado(ui::TEdit* campo);
    // The search windows: the chosen row goes into the lot.
    void PesquisarCooperado();
    void PesquisarDestinatario();
    void PesquisarProduto();

private:
    void estados();
    std::unique_ptr<TDMPesagem> dm_;
    std::vector<int> ids_;
    TBotoesLista botoesLista_{};
    TDMListaMinerio* lista_;   // the list: all the window's rows, or those searched or filtered
    TDMCooperados* cooperados_;
    TDMCliente* clientes_;
    TDMProduto* produtos_;
};

}  // namespace quarv::vovozez
