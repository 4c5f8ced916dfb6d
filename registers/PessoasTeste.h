#pragma once
// Test helper of the people registers: the framework's test database (every
// municipality loaded), temporary folders and a master user unless a test
// says otherwise. Include only from *_test.cpp files.
#include <memory>
#include <string>

#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/UiTest.h"
#include "registers/CidadesDados.h"
#include "registers/PessoasDados.h"

namespace quarv::teste {

class CadastroPessoas : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<TPastasTemporarias>();
        bd = &BaseVariantes();
        usuarioAntes = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'parametros.cep.'",
                       "delete from CONFIGURACAO where NOME starting with 'pessoas.'"});
    }
    void TearDown() override {
        Usuario = usuarioAntes;
        ui::UiTest::TearDown();
        pastas.reset();
    }
    template <class T>
    TModulo<T> Modulo() {
        return NovoModulo<T>(*bd);
    }
    // The address being edited gets a street, a CEP and the city of São Paulo.
    void PreencherEndereco(TDMPessoas& dm, const std::string& rua) {
        db::TDataSet& e = dm.dstPessoaEndereco;
        e.FieldByName("LOGRADOURO")->SetAsString(rua);
        e.FieldByName("NUMERO")->SetAsString("10");
        e.FieldByName("CEP")->SetAsString("01.001-000");
        e.FieldByName("CIDADE")->SetAsInteger(CodigoCidade("São Paulo", "SP", bd));
    }
    int Cidade(const char* nome, const char* uf) { return CodigoCidade(nome, uf, bd); }
    std::unique_ptr<TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
    TUsuario usuarioAntes;
};

}  // namespace quarv::teste
