/*
 * Builds the selection window of the low stock report, turns its fields into named parameters and
 * runs the template "Estoque3". The constructor lays out a product list, three code filters backed
 * by data modules, a location filter and the check boxes, then calls NovaSelecao for the starting
 * state. VisualizaImprime reads the fields, runs the report and stores two of the check boxes in
 * the ini file, where the next NovaSelecao finds them.
 */
#include "business/reports/UnitSEProdEstBaixo.h"

#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/RelatorioDados.h"
#include "framework/filtroCampo.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "registers/FornecedoresDados.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

// SetName has to come before NovaSelecao, which uses Name() as the ini section. NovaSelecao
// touches every filter and check box, so it stays the last step.
TFormSEProdEstBaixo::TFormSEProdEstBaixo(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEProdEstBaixo");
    SetCaption("Produtos com estoque baixo - Seleção");
    SetClientWidth(660);
    SetClientHeight(470);
    int y = 8;
    FrameProdutos = ColocarFrame<TframeFiltroProdutos>(SbSelecao, this, "FrameProdutos", 8, y);
    FrameProdutos->Produtos = &FProdutos;
    FrameProdutos->SetEnterAdiciona();
    y += FrameProdutos->Height() + 8;
    const auto agrupar = [this](const char* nome, int yy) {
        return ui::Place<ui::TCheckBox>(SbSelecao, this, nome, 440, yy + 2, 90, 17, "Agrupar");
    };
    // Places one code filter on a data module that must already exist. The description field is an
    // argument because suppliers use NOME_RAZAOSOCIAL and the other two DESCRICAO.
    const auto codigo = [this](const char* nome, const char* titulo, int yy, TDMCadastro* dm, const char* descricao) {
        auto* q = ColocarFrame<TFrameFiltroCampoEstrangeiro>(SbSelecao, this, nome, 8, yy);
        q->Inicializar(titulo, dm, "CODIGO", descricao, "00000");
        return q;
    };
    FDMSecoes = ui::New<TDMSecoes>(nullptr);
    FrameSecao = codigo("FrameSecao", "Seção", y, FDMSecoes, "DESCRICAO");
    chkAgruparSecao = agrupar("chkAgruparSecao", y);
    y += FrameSecao->Height() + 4;
    auto* fornecedores = ui::New<TDMFornecedores>(nullptr);
    // Set through the typed local, before the module is stored in its TDMCadastro field and handed
    // to the frame.
    fornecedores->SetMostrarInativos(true);
    FDMFornecedores = fornecedores;
    FrameFornecedor = codigo("FrameFornecedor", "Fornecedor", y, FDMFornecedores, "NOME_RAZAOSOCIAL");
    chkAgruparFornecedor = agrupar("chkAgruparFornecedor", y);
    y += FrameFornecedor->Height() + 4;
    FDMMarcas = ui::New<TDMMarcas>(nullptr);
    FrameMarca = codigo("FrameMarca", "Marca", y, FDMMarcas, "DESCRICAO");
    chkAgruparMarca = agrupar("chkAgruparMarca", y);
    y += FrameMarca->Height() + 4;
    FrameLocacao = ColocarFrame<TframeFiltroCampo>(SbSelecao, this, "FrameLocacao", 8, y);
    FrameLocacao->Inicializar("Locação:", "PRODUTOS", "LOCACAO", 0);
    chkAgruparLocacao = agrupar("chkAgruparLocacao", y);
    y += 32;
    chkExibirZerados = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkExibirZerados", 8, y, 300, 17,
                                                "Exibir produtos com estoque zerado");
    y += 22;
    chkExibirInativos = ui::Place<ui::TCheckBox>(SbSelecao, this, "chkExibirInativos", 8, y, 300, 17,
                                                 "Exibir produtos inativos");
    NovaSelecao();
}

// The three modules were created with a null owner, so no component frees them and the window has
// to.
TFormSEProdEstBaixo::~TFormSEProdEstBaixo() {
    ui::Free(FDMSecoes);
    ui::Free(FDMFornecedores);
    ui::Free(FDMMarcas);
}

void TFormSEProdEstBaixo::NovaSelecao() {
    FrameProdutos->Limpar();
    for (TFrameFiltroCampoEstrangeiro* f : {FrameSecao, FrameFornecedor, FrameMarca}) f->Limpar();
    FrameLocacao->Limpar();
    for (ui::TCheckBox* c : {chkAgruparSecao, chkAgruparFornecedor, chkAgruparMarca, chkAgruparLocacao})
        c->SetChecked(false);
    // The grouping boxes start unchecked each time, while these two come back as last used. With
    // nothing stored yet, products with zero stock are shown and inactive ones are hidden.
    rtl::TCustomIniFile& ini = GetIniFile();
    chkExibirZerados->SetChecked(ini.ReadBool(Name(), "chkExibirZerados", true));
    chkExibirInativos->SetChecked(ini.ReadBool(Name(), "chkExibirInativos", false));
    TFormMSelecRel::NovaSelecao();
}

// Nothing is validated, and each filter is sent even when empty, so the template gets the same
// eleven parameters on every run. Their names are the link to "Estoque3" and cannot be changed
// here alone.
void TFormSEProdEstBaixo::VisualizaImprime(ui::TObject* Sender) {
    TParametroArray p;
    AdicionarParametro(p, "LISTA_PRODUTOS", rtl::Variant(ListaParametro(FProdutos)));
    AdicionarParametro(p, "SECAO", rtl::Variant(FrameSecao->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_SECAO", rtl::Variant(Marcado(chkAgruparSecao)));
    AdicionarParametro(p, "FORNECEDOR", rtl::Variant(FrameFornecedor->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_FORNECEDOR", rtl::Variant(Marcado(chkAgruparFornecedor)));
    AdicionarParametro(p, "MARCA", rtl::Variant(FrameMarca->GetCodigo()));
    AdicionarParametro(p, "AGRUPAR_MARCA", rtl::Variant(Marcado(chkAgruparMarca)));
    // Trimmed, so a location made of blanks goes out as an empty text.
    AdicionarParametro(p, "LOCACAO", rtl::Variant(rtl::Trim(FrameLocacao->Text())));
    AdicionarParametro(p, "AGRUPAR_LOCACAO", rtl::Variant(Marcado(chkAgruparLocacao)));
    AdicionarParametro(p, "MOSTRAR_ZERADOS", rtl::Variant(Marcado(chkExibirZerados)));
    AdicionarParametro(p, "MOSTRAR_INATIVOS", rtl::Variant(Marcado(chkExibirInativos)));
    // Read before the run, so the ini file gets the choice the report was made with, even if the
    // boxes change in the meantime. If ExecutarRelatorio throws, the stored values stay as they
    // were.
    const bool zerados = chkExibirZerados->Checked(), inativos = chkExibirInativos->Checked();
    ExecutarRelatorio(Sender, "Estoque3", p);
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteBool(Name(), "chkExibirZerados", zerados);
    ini.WriteBool(Name(), "chkExibirInativos", inativos);
    ini.UpdateFile();
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
