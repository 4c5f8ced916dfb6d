/*
 * Checks the document types from the data module up to the windows, against the finance test
 * database. The fixture gives accounts 8 and 9 known numbers and banks, and the tests then follow
 * an account through validation, storage, the filter frame and the edit window. Code that takes no
 * database argument relies on the registered main one, so those tests register it first and clear
 * it at the end. The last part is built only with Qt and shows the folder's windows one after
 * another.
 */
#include "business/finance/TipoDocumentoDados.h"

#include <gtest/gtest.h>

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/UnitFichaPessoa.h"
#include "business/finance/UnitSEBoletos.h"
#include "business/finance/UnitSEHistoricoPagar.h"
#include "business/finance/UnitSEHistoricoReceber.h"
#include "business/finance/UnitSEReceberRelatorios.h"
#include "business/finance/UnitTipoDocumento.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "framework/EdicaoConta.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Valor;
using quarv::teste::Executar;

namespace {

// Starts each test with no document types and no cheques, so numbering and stored rows depend only
// on what the test inserts. The accounts are updated or inserted, which lets the same setup run
// repeatedly on one database.
class TiposDocumento : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Executar(*bd, {"delete from TIPO_DOCUMENTO", "delete from CHEQUES",
                       "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                       "(8, 1, 'B', '9876-5', '001') matching (CODIGO)",
                       "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                       "(9, 1, 'B', '1111-1', '756') matching (CODIGO)"});
    }
};

// Covers the empty case, the highest of several cheques and the separation by account. The 900000
// of account 9 must not influence account 8, which continues from 123456, and account 7 has no
// cheques at all and so starts at 1.
TEST_F(TiposDocumento, NextChequeNumberOfAnAccount) {
    EXPECT_EQ(ProximoNumeroCheque(8, bd), 1) << "no cheques yet";
    Executar(*bd, {"insert into CHEQUES (NUMLANCTO, CONTA, NUMCHEQUE, TIPO) values (1, 8, 120, 'E')",
                   "insert into CHEQUES (NUMLANCTO, CONTA, NUMCHEQUE, TIPO) values (2, 8, 123456, 'E')",
                   "insert into CHEQUES (NUMLANCTO, CONTA, NUMCHEQUE, TIPO) values (3, 9, 900000, 'E')"});
    EXPECT_EQ(ProximoNumeroCheque(8, bd), 123457);
    EXPECT_EQ(ProximoNumeroCheque(9, bd), 900001);
    EXPECT_EQ(ProximoNumeroCheque(7, bd), 1);
}

// The account by code or by number fills the other and the bank's name;
// unknown ones are refused; the type is stored with its account.
TEST_F(TiposDocumento, TheAccountByCodeOrNumber) {
    auto dm = teste::NovoModulo<TDMTipoDocumento>(*bd);
    dm->Novo();
    auto& t = dm->TabelaPrincipal;
    EXPECT_EQ(t.FieldByName("DC")->AsString(), "D");
    t.FieldByName("PREFIXO")->SetAsString("ADI");
    t.FieldByName("DESCRICAO")->SetAsString("ADIANTAMENTO");
    t.FieldByName("CONTA")->SetAsInteger(8);
    EXPECT_EQ(t.FieldByName("NUMERO_CONTA")->AsString(), "9876-5");
    EXPECT_EQ(t.FieldByName("DESCRICAO_CONTA")->AsString(), "BANCO DO BRASIL");
    // Account 777 does not exist, so the validation throws out of the assignment itself. The next
    // step shows that the record can still be edited after the refusal.
    EXPECT_THROW(t.FieldByName("CONTA")->SetAsInteger(777), rtl::Exception);
    // The opposite direction: the number is entered, and both the code and the bank's name have to
    // follow.
    t.FieldByName("NUMERO_CONTA")->SetAsString("1111-1");
    EXPECT_EQ(t.FieldByName("CONTA")->AsInteger(), 9);
    EXPECT_EQ(t.FieldByName("DESCRICAO_CONTA")->AsString(), "SICOOB");
    // Caught by hand instead of with EXPECT_THROW because the wording matters too: the message
    // carries the field's label and the rejected number.
    try {
        t.FieldByName("NUMERO_CONTA")->SetAsString("0000-0");
        ADD_FAILURE() << "an unknown number";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Número '0000-0' não cadastrado");
    }
    t.FieldByName("CONTA")->SetAsInteger(99999);
    EXPECT_EQ(t.FieldByName("NUMERO_CONTA")->AsString(), "CAIXA") << "the cash account is offered";
    // Returns to account 8 before saving, so the stored row reads C, 8 and ADIANTAMENTO run
    // together as "C8ADIANTAMENTO".
    t.FieldByName("CONTA")->SetAsInteger(8);
    t.FieldByName("DC")->SetAsString("C");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select DC || CONTA || DESCRICAO from TIPO_DOCUMENTO where PREFIXO = 'ADI'"), "C8ADIANTAMENTO");
}

}  // namespace

namespace {

// The filter frame shows a description only for a whole existing prefix
// and tells its owner of every change; the window edits a type with its
// side and account.
TEST_F(TiposDocumento, TheFilterFrameAndTheWindow) {
    // Both prefixes begin with DU, so typing "DU" matches the start of two types but is neither of
    // them, and the description has to stay empty.
    Executar(*bd, {"insert into TIPO_DOCUMENTO (PREFIXO, DESCRICAO, DC, CONTA) values ('DUP', 'DUPLICATA', 'D', 8)",
                   "insert into TIPO_DOCUMENTO (PREFIXO, DESCRICAO, DC, CONTA) values ('DUA', 'DUAS VIAS', 'C', 9)"});
    // The frame below is built without a database and uses the main one. The lambda captures the
    // fixture, so the registration must not outlive the test and is cleared at the end.
    RegistrarBancoPrincipal([this] { return bd; });
    {
        TFrameFiltroTipoDocumento quadro;
        int avisos = 0;
        quadro.OnAlterar = [&](ui::TObject*) { ++avisos; };
        std::string vistos;
        for (const char* t : {"D", "DU", "DUP"}) {
            quadro.edPrefixo->SetText(t);
            vistos += "[" + quadro.edDescricao->Text() + "]";
        }
        EXPECT_EQ(vistos, "[][][DUPLICATA]");
        // One notice for each of the three texts, including the two that match no type. The count
        // is checked before Limpar, so notices from clearing do not enter into it.
        EXPECT_EQ(avisos, 3);
        EXPECT_EQ(quadro.GetPrefixo(), "DUP");
        quadro.Limpar();
        EXPECT_EQ(quadro.GetPrefixo() + quadro.edDescricao->Text(), "");
    }
    auto dm = teste::NovoModulo<TDMTipoDocumento>(*bd);
    auto* f = static_cast<TFormTipoDocumento*>(AbrirFormCadastro(ClasseFormTipoDocumento(), dm.get()));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Tipos de Documento");
    f->BtNovo->Click();
    EXPECT_TRUE(f->edPrefixo->Focused());
    dm->TabelaPrincipal.FieldByName("PREFIXO")->SetAsString("ADI");
    dm->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("ADIANTAMENTO");
    // The second option of the group stands for C, as the stored "C:9" confirms below.
    f->rgDC->SetItemIndex(1);
    dm->TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(9);
    // CONTA was set on the data set, not in the frame, so this shows that the number filled in by
    // the validation reaches the screen.
    EXPECT_EQ(f->FrameConta->edNumeroConta->Text(), "1111-1");
    f->BtGravar->Click();
    EXPECT_EQ(Valor(*bd, "select DC || ':' || CONTA from TIPO_DOCUMENTO where PREFIXO = 'ADI'"), "C:9");
    f->Close();
    // Lets whatever closing the window left queued run while the data module and the main database
    // are still there.
    ui::Application().ProcessMessages();
    RegistrarBancoPrincipal({});
}

}  // namespace

#ifdef QUARV_TESTE_QT
namespace {

class TipoDocumentoJanela : public ui::qt::QtUiTest {};

// The forms are created without an owner or a database, so the main database is registered before
// the first one and cleared after the last. A new window of this group can be added as one more
// line between the two.
TEST_F(TipoDocumentoJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
    MostrarConferirELiberar(ui::New<TFormTipoDocumento>(nullptr), "FormTipoDocumento");
    MostrarConferirELiberar(ui::New<TFormFichaPessoa>(nullptr), "FormFichaPessoa");
    MostrarConferirELiberar(ui::New<TFormFichaPessoaSelecao>(nullptr), "FormFichaPessoaSelecao");
    MostrarConferirELiberar(ui::New<TFormSEHistoricoReceber>(nullptr), "FormSEHistoricoReceber");
    MostrarConferirELiberar(ui::New<TFormSEReceberSituacao>(nullptr), "FormSEReceberSituacao");
    MostrarConferirELiberar(ui::New<TFormSEReceberEmCarteira>(nullptr), "FormSEReceberEmCarteira");
    MostrarConferirELiberar(ui::New<TFormSEHistoricoPagar>(nullptr), "FormSEHistoricoPagar");
    MostrarConferirELiberar(ui::New<TFormSEBoletos>(nullptr), "FormSEBoletos");
    RegistrarBancoPrincipal({});
}

}  // namespace
#endif
