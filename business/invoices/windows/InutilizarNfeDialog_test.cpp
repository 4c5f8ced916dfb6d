// The voiding dialog from the note register's "Inutilizar NF-e": the gaps it
// proposes, editing of the list, the checks that change nothing; and the
// selection window of the voided ranges with its report parameters.
#include "business/invoices/windows/InutilizarNfeDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "business/invoices/windows/InutilizacoesSelecao.h"
#include "business/invoices/windows/NotasFiscais.h"
#include "business/invoices/windows/TelasNotasTeste.h"
#include "framework/RelatorioDados.h"
#include "platform/report/Preview.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

class Inutilizar : public teste::TelasNotasTeste {
protected:
    void SetUp() override {
        teste::TelasNotasTeste::SetUp();
        Executar(*bd, {"delete from VENDAS_NOTASFISCAIS", "delete from NOTASFISCAIS", "delete from NFE_INUTILIZACAO"});
    }
    // A transmitted note of model 55, series 1, in the month before today's.
    void transmitida(int numero) {
        int a = 0, m = 0, d = 0;
        rtl::DecodeDate(rtl::IncMonth(rtl::Date(), -1), a, m, d);
        Executar(*bd, {rtl::Format("insert into NOTASFISCAIS (ID_NOTAFISCAL, MODELO, SERIE, NUMERO, DATAEMISSAO, "
                                   "HORAEMISSAO, REPOSITORIO_ID, SITUACAO) values (gen_id(GEN_NOTASFISCAIS_ID, 1), "
                                   "'55', '1', %d, '%4.4d-%2.2d-01', '10:00:%2.2d', 1, 0)",
                                   {numero, a, m, numero % 60})});
    }
    static std::vector<std::string> numeros(const TdlgInutilizarNfe& d) {
        std::vector<std::string> r;
        for (int i = 0; i < d.lstInutilizar->ItemCount(); ++i) r.push_back(d.lstInutilizar->Cell(i, 0));
        return r;
    }
    static void falha(const std::function<void()>& f, const std::string& mensagem) {
        try {
            f();
            ADD_FAILURE() << "sem erro: " << mensagem;
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), mensagem);
        }
    }
};

TEST_F(Inutilizar, TheDialogProposesTheGapsAndChecksBeforeVoiding) {
    transmitida(1);
    transmitida(4);
    auto* d = ui::New<TdlgInutilizarNfe>(nullptr, "55", bd);
    // The month before today's, on the model given, series still empty.
    int a = 0, m = 0, dia = 0;
    rtl::DecodeDate(rtl::IncMonth(rtl::Date(), -1), a, m, dia);
    EXPECT_EQ(d->cbMes->ItemIndex(), m - 1);
    EXPECT_EQ(d->seAno->Value(), a);
    EXPECT_EQ(d->edModelo->Text(), "55");
    EXPECT_TRUE(numeros(*d).empty());
    // Typing the series fills the grid with the month's gaps.
    d->edSerie->SetText("1");
    EXPECT_EQ(numeros(*d), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(d->lstInutilizar->Cell(0, 1), "Nota Fiscal não gerada ou excluída");

    // Adding: a final below the initial fails; a final of 0 takes the
    // initial; an overlapping range adds only what is missing.
    d->edNumeroInicial->SetValue(10);
    d->edNumeroFinal->SetValue(5);
    falha([&] { d->Adicionar(); }, "Número final deve ser maior que número inicial");
    d->edNumeroFinal->SetValue(0);
    d->edObservacoes->SetText("pulado");
    d->Adicionar();
    d->edNumeroInicial->SetValue(3);
    d->edNumeroFinal->SetValue(11);
    d->Adicionar();
    EXPECT_EQ(numeros(*d), (std::vector<std::string>{"2", "3", "10", "4", "5", "6", "7", "8", "9", "11"}));
    // A row clicked fills the boxes; removed, it goes from the list.
    d->lstInutilizar->UserSelect(2);
    EXPECT_EQ(d->edNumeroInicial->Value(), 10);
    EXPECT_EQ(d->edObservacoes->Text(), "pulado");
    d->Remover();
    EXPECT_EQ(d->lstInutilizar->ItemCount(), 9);
    d->edNumeroInicial->SetValue(10);
    d->edNumeroFinal->SetValue(10);
    d->Adicionar();
    EXPECT_EQ(d->lstInutilizar->ItemCount(), 10) << "a removed number can be added again";

    // The checks in their order, each changing nothing.
    struct Caso {
        const char* justificativa;
        const char* modelo;
        const char* serie;
        const char* mensagem;
    } casos[] = {
        {"", "55", "1", "Informe a justificativa"},
        {"Justificativa1", "55", "1", "A justificativa deve ter no mínimo 15 caracteres"},
        {"Numeracao pulada", "5x", "1", "Modelo a inutilizar inválido ou não informado"},
        {"Numeracao pulada", "55", "  ", "Informe a série a inutilizr"},
    };
    for (const Caso& c : casos) {
        d->edJustificativa->SetText(c.justificativa);
        d->edModelo->SetText(c.modelo);
        d->edSerie->SetText(c.serie);
        if (d->lstInutilizar->ItemCount() == 0) {
            d->edNumeroInicial->SetValue(2);
            d->edNumeroFinal->SetValue(3);
            d->Adicionar();
        }
        falha([&] { d->Inutilizar(); }, c.mensagem);
    }
    d->edModelo->SetText("55");
    d->edSerie->SetText("1");
    d->edJustificativa->SetText("Numeracao pulada");   // 16 characters
    d->Limpar();
    falha([&] { d->Inutilizar(); }, "Nenhum documento fiscal selecionado");
    // Declined at the confirmation: nothing sent, the dialog stays open.
    d->edNumeroInicial->SetValue(2);
    d->edNumeroFinal->SetValue(3);
    d->Adicionar();
    dialogs->ExpectMessage("Modelo: 55 - NF-e: Nota Fiscal Eletrônica\rSérie: 1", ui::mrNo);
    d->Inutilizar();
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from NFE_INUTILIZACAO"), "0");
    EXPECT_TRUE(d->btnOk->Enabled());
    EXPECT_EQ(d->btnOk->ModalResult, ui::mrNone);
    // The series steps up and down from its spin button.
    d->btnSerie->UpClick();
    EXPECT_EQ(d->edSerie->Text(), "2");
    d->btnSerie->DownClick();
    EXPECT_EQ(d->edSerie->Text(), "1");
    ui::Free(d);
}

TEST_F(Inutilizar, TheSelectionPassesItsFiltersAsValuesAndRunsTheReport) {
    auto* f = ui::New<TFormInutilizacoesSelecao>(nullptr);
    EXPECT_EQ(f->Caption(), "Inutilizações - Seleção");
    EXPECT_EQ(f->cbAno->Items().Count(), 101);
    EXPECT_EQ(f->cbAno->Items()[1], std::to_string(rtl::YearOf(rtl::Date())));
    auto valor = [&](const char* nome) {
        for (const auto& p : f->Parametros())
            if (p.Nome == nome) return p.Valor.AsString();
        return std::string("?");
    };
    EXPECT_EQ(valor("ANO"), "0");
    EXPECT_EQ(valor("MODELO"), "");
    EXPECT_EQ(valor("SERIE"), "");
    EXPECT_EQ(valor("USUARIO"), "0");
    f->cbModelo->SetItemIndex(2);
    EXPECT_EQ(valor("MODELO"), "65");

    // A voided range of today listed by the report.
    Executar(*bd, {"insert into NFE_INUTILIZACAO (ID, ANO, MODELO, SERIE, JUSTIFICATIVA, NUMERO_INICIAL, "
                   "NUMERO_FINAL, PROTOCOLO, DATAHORA_INUTILIZACAO) values (gen_id(GEN_NFE_INUTILIZACAO_ID, 1), 2026, "
                   "'65', '1', 'Numeracao pulada', 62, 63, '135260000000999', current_timestamp)"});
    TDMRelatorio& r = DMRelatorio();
    r.SetBancoDados(bd);
    r.ImportarRelatorio("Inutilizacoes1", "Inutilizações", 0,
                        std::string(QUARV_SOURCE_DIR) + "/business/invoices/issuing/Relatorios/Inutilizacoes1.xml");
    std::string texto;
    dialogs->ExpectModal("", [&](ui::TCustomForm& p) {
        for (const auto& pg : dynamic_cast<report::TFormVisualizaRelatorio&>(p).Relatorio().Pages)
            for (const auto& i : pg.Items)
                if (i.kind == report::TPrimitive::Kind::Text) texto += i.Text + "\n";
        p.SetModalResult(ui::mrOk);
    });
    f->BtVisualizar->Click();
    EXPECT_NE(texto.find("000000062"), std::string::npos) << texto;
    EXPECT_NE(texto.find("135260000000999"), std::string::npos);
    ui::Free(f);
}

}  // namespace
