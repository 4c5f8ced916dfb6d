#pragma once
// The consumer on the receipt: name, CPF/CNPJ, state registration, address,
// and whether the goods are delivered (with the sale's carrier) or picked up.
#include <memory>

#include "platform/ui/Forms.h"

namespace ui {
class TEdit;
class TCheckBox;
class TButton;
class TDBEdit;
}  // namespace ui
namespace db {
class TDataSource;
}

namespace quarv::pdv {

struct TDadosClienteCupom;
class TDMVenda;

class TFDadosClienteCupom : public ui::TForm {
public:
    TFDadosClienteCupom(ui::TComponent* owner, TDadosClienteCupom& dados, TDMVenda& venda);
    ~TFDadosClienteCupom() override;

    ui::TEdit* edNome;
    ui::TEdit* edCPFCNPJ;
    ui::TEdit* edIE;
    ui::TEdit* edLogradouro;
    ui::TEdit* edNumero;
    ui::TEdit* edComplemento;
    ui::TEdit* edBairro;
    ui::TEdit* edCEP;
    ui::TEdit* edCidade;
    ui::TEdit* edUF;
    ui::TCheckBox* chkAEntregar;
    ui::TCheckBox* chkAguardarRetirada;
    ui::TDBEdit* edTransportador;
    ui::TDBEdit* edNomeTransportador;
    ui::TButton* btnPesquisarTransportador;
    ui::TButton* btnOK;
    ui::TButton* btnCancelar;
    std::unique_ptr<db::TDataSource> dsVenda;

    void FormShow();
    // Leaving "CPF/CNPJ:": formatted when valid, else "CPF/CNPJ inválido".
    void SaidaCPFCNPJ();
    void AEntregarClick();
    void AguardarRetiradaClick();
    void OK();
    // "Pesquisar Transportador": the chosen carrier becomes the sale's.
    void PesquisarTransportador();

private:
    TDadosClienteCupom& dados_;
    TDMVenda& venda_;
};

}  // namespace quarv::pdv
