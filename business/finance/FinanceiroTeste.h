#pragma once
// The database of the finance tests: made once per test program from the
// schema, with two people, a bank and a client class.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "business/finance/ServicosFinanceiro.h"
#include "common/UnitDados.h"
#include "framework/PaginaTexto.h"
#include "platform/rtl/Strings.h"

#include "framework/CadastroTeste.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/SelecaoTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/ui/UiTest.h"

namespace quarv::teste {

// Two people, two banks and a client class, on any database.
inline void CadastrosFinanceiro(db::TIBDatabase& bd) {
    Executar(bd, {"update or insert into BANCOS (NUMBANCO, NOME) values ('001', 'BANCO DO BRASIL') matching (NUMBANCO)",
                  "update or insert into BANCOS (NUMBANCO, NOME) values ('756', 'SICOOB') matching (NUMBANCO)",
                  "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA) values "
                  "(501, 'CLIENTE UM', '111.444.777-35', 'F')",
                  "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA) values "
                  "(502, 'FORNECEDOR DOIS', '11.222.333/0001-81', 'J')",
                  "update or insert into CLASSESCLI (CODIGO, DESCRICAO, MULTA_ATRASO, TAXAJUROS, CARENCIA) values "
                  "(1, 'PADRÃO', 2, 3, 5) matching (CODIGO)",
                  "insert into CLIENTES (CODIGO, CLASSE, LIMITE) values (501, 1, 0)"});
}

inline db::TIBDatabase& BaseFinanceiro() {
    db::TIBDatabase& bd = BaseCadastro();
    static bool preparada = false;
    if (!preparada) {
        CadastrosFinanceiro(bd);
        preparada = true;
    }
    return bd;
}

// The connection's shop's clock at an instant while it lives (the next
// morning, or 22:30 of a day whose server is already on the next), then
// back at the distance from the station's clock it had, with the hook that
// told its transactions.
class TRelogioLojaMovido {
public:
    TRelogioLojaMovido(db::TIBDatabase& bd, rtl::TDateTime AgoraLoja_)
        : bd_(bd), adiante_(double(AgoraLoja(&bd)) - double(rtl::Now())), gancho_(bd.AfterStartTransaction) {
        AcertarRelogioLoja(bd, AgoraLoja_);
    }
    ~TRelogioLojaMovido() {
        AcertarRelogioLoja(bd_, rtl::Now() + adiante_);
        bd_.AfterStartTransaction = gancho_;
    }
    TRelogioLojaMovido(const TRelogioLojaMovido&) = delete;
    TRelogioLojaMovido& operator=(const TRelogioLojaMovido&) = delete;

private:
    db::TIBDatabase& bd_;
    double adiante_;
    std::function<void(db::TIBTransaction&)> gancho_;
};

// The connection's session told the shop's clock while it lives, as a
// program's connection is (the company's state's zone), then the server's
// again, as the other tests expect.
class TSessaoNoRelogioDaLoja {
public:
    explicit TSessaoNoRelogioDaLoja(db::TIBDatabase& bd) : bd_(bd) {
        RegistrarRelogioLojaDaEmpresa();
        AcertarRelogioLoja(bd);
    }
    ~TSessaoNoRelogioDaLoja() {
        bd_.AfterStartTransaction = nullptr;
        AcertarRelogioLoja(bd_, DataHoraServidor(&bd_));
    }
    TSessaoNoRelogioDaLoja(const TSessaoNoRelogioDaLoja&) = delete;
    TSessaoNoRelogioDaLoja& operator=(const TSessaoNoRelogioDaLoja&) = delete;

private:
    db::TIBDatabase& bd_;
};

// The shop's day as a test works it out itself, apart from the program's
// clock: today in São Paulo, the zone of the test company's state (DF).
inline rtl::TDateTime DiaDaLojaDoTeste() {
    const rtl::test::TZonaDefinida loja("America/Sao_Paulo");
    return rtl::Date();
}

class TesteFinanceiro : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &BaseFinanceiro();
    }
    std::string Texto(const std::string& sql) { return Valor(*bd, sql); }
    db::TIBDatabase* bd = nullptr;
};

// The text pages printed while it lives, caught instead of previewed or
// printed; samples kept under test-output/<Area>/<run>.
class TPaginasCapturadas {
public:
    explicit TPaginasCapturadas(const std::string& Area)
        : Pasta(rtl::amostras::PastaAmostras(Area)) {
        RegistrarSaidaPaginaTexto({[this](const TPaginaTexto& p, const std::string& t, bool v) {
            Texto = p.Texto();
            Titulo = t;
            Visualizou = v;
            Paginas = p.Paginas();
            LinhasPagina = p.Linhas();
            Colunas = p.Colunas();
        },
                                   [this](const std::string& e) { Email = e; }});
    }
    ~TPaginasCapturadas() { RegistrarSaidaPaginaTexto({}); }
    TPaginasCapturadas(const TPaginasCapturadas&) = delete;
    TPaginasCapturadas& operator=(const TPaginasCapturadas&) = delete;

    void Amostra(const std::string& Nome) const { std::ofstream(Pasta + "/" + Nome) << Texto; }
    // The printed line that holds the text (empty when none).
    std::string Linha(const std::string& Parte) const {
        for (const std::string& l : rtl::SplitString(Texto, "\n"))
            if (l.find(Parte) != std::string::npos) return l;
        return {};
    }
    int Contar(const std::string& Parte) const {
        int n = 0;
        for (size_t p = Texto.find(Parte); p != std::string::npos; p = Texto.find(Parte, p + 1)) ++n;
        return n;
    }
    void Limpar() {
        Texto.clear();
        Paginas = 0;
    }

    std::string Pasta, Texto, Titulo, Email;
    bool Visualizou = false;
    int Paginas = 0, LinhasPagina = 0, Colunas = 0;
};

// The report store on the finance database with our templates of the
// receivables imported: the printouts that hand their rows to a template.
class TTesteModelosFinanceiro : public TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return BaseFinanceiro(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    // Called from SetUp, after the templates were put in the catalogue.
    void ImportarModelos(std::initializer_list<const char*> nomes) {
        bd = &Banco();
        CopiarModelos("business/finance/Relatorios", nomes);
        EXPECT_GE(ImportarRelatoriosPasta(bd), static_cast<int>(nomes.size()));
    }
    // The report made now, kept as a sample of the finance area, holds
    // the title and every text of Tem and none of NaoTem (pdftotext's text
    // without blanks).
    void Conferir(const std::string& Amostra, const std::string& Titulo, const std::vector<std::string>& Tem,
                  const std::vector<std::string>& NaoTem) {
        const std::string texto = ImpressoComoAmostra("financeiro", Amostra);
        EXPECT_NE(texto.find(Titulo), std::string::npos) << Amostra << "\n" << texto;
        for (const std::string& t : Tem) EXPECT_NE(texto.find(t), std::string::npos) << Amostra << ": " << t << "\n" << texto;
        for (const std::string& t : NaoTem) EXPECT_EQ(texto.find(t), std::string::npos) << Amostra << ": " << t;
    }
    // Printing with the end of the period before its start is refused and
    // prints nothing.
    template <class Selecao>
    void PeriodoInvalidoNaoImprime(Selecao& f) {
        const size_t trabalhos = spooler.trabalhos.size();
        f.FramePeriodo->SetDataInicial(rtl::EncodeDate(2026, 3, 10));
        f.FramePeriodo->SetDataFinal(rtl::EncodeDate(2026, 3, 1));
        dialogs->ExpectMessage("", ui::mrOk);
        f.BtImprimir->Click();
        EXPECT_EQ(spooler.trabalhos.size(), trabalhos);
    }
    db::TIBDatabase* bd = nullptr;
};

}  // namespace quarv::teste
