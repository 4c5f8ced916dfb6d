#pragma once
// "Processo", "Doc. de Arrecadação" and "Documento fiscal": the small
// dialogs that edit one referenced process, tax-collection document or
// fiscal document of a note being generated. Each shows its entry's values
// and copies the controls back into the same entry on "&Ok"; "&Cancelar"
// leaves the entry untouched.
#include <memory>
#include <string>
#include <vector>

#include "business/invoices/OpcoesNotaFiscal.h"
#include "framework/UnitMDialogo.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TEdit;
class TEditMoeda;
class TEditNumero;
}  // namespace ui

namespace quarv {

class TEdicaoData;
class TEdicaoNumero;
class TFrameFiltroCampoEstrangeiro;
class TDMCadastro;

class TdlgProcesso : public TdlgModelo {
public:
    TdlgProcesso(ui::TComponent* AOwner, TProcesso& Processo);
    ui::TEdit* edNumero;
    ui::TComboBox* cbOrigem;
    ui::TCheckBox* chkFixar;

private:
    void gravar();
    TProcesso& FProcesso;
};

class TdlgDA : public TdlgModelo {
public:
    TdlgDA(ui::TComponent* AOwner, TDocArrecadacao& Documento);
    ui::TComboBox* cbModelo;
    ui::TEdit* edUF;
    ui::TEdit* edNumero;
    ui::TEdit* edAutenticacao;
    ui::TEditMoeda* edValor;
    TEdicaoData* edVencimento;
    TEdicaoData* edPagamento;
    ui::TCheckBox* chkFixar;

private:
    void gravar();
    TDocArrecadacao& FDocumento;
};

// The document models offered: an empty first entry, then each model of
// TIPO_DF as its code, " - " and its description.
std::vector<std::string> ModelosDocumentoFiscal();

class TdlgDF : public TdlgModelo {
public:
    TdlgDF(ui::TComponent* AOwner, TDocFiscal& Documento);
    ~TdlgDF() override;
    ui::TComboBox* cbOperacao;
    ui::TComboBox* cbEmissao;
    TFrameFiltroCampoEstrangeiro* frameEmitente;
    ui::TComboBox* cbModelo;
    ui::TEdit* edSerie;
    ui::TEditNumero* edSubserie;
    TEdicaoNumero* edNumero;
    TEdicaoData* edDataEmissao;
    ui::TCheckBox* chkFixar;

private:
    void gravar();
    TDocFiscal& FDocumento;
    TDMCadastro* FDMPessoas = nullptr;   // owned
};

}  // namespace quarv
