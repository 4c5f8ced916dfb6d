#pragma once
// The sale tests' PIX: the method "PIX LOJA" (12, NFC-e code 17) into the
// bank account 501, whose PIX set-up is the fake PSP's (Sicredi, its test
// host and certificates), and the set-up taken away again.
#include "business/sales/VendasTeste.h"
#include "common/ContasIntegracao.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/testing/PSPFalso.h"

namespace quarv::teste {

inline void ConfigurarPIXVendas(db::TIBDatabase& bd, const testepix::TPSPFalso& fake) {
    Executar(bd, {
        "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, DATA, NUMERO, DESCRICAO, GRAU, ANALITICA) "
        "values (501, 1, 'B', current_date, '12345-6', 'BANCO DA PRACA', 1, 0) matching (CODIGO)",
        "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE) values "
        "(12, 'PIX LOJA', 1, 0, 501, '17') matching (CODIGO)",
        "delete from CONFIGURACAO where NOME starting with 'parametros.pix.'",
        "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.ambiente', 1, '0')",
        "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.sicredi.host_teste', 0, '" +
            fake.Host() + "')",
    });
    TConfiguracaoPIX c;
    fake.PreencherConfiguracao(c);
    c.Gravar(501, &bd);
    LiberarDMIntegracaoPIX();
    DMIntegracaoPIX(&bd).Sicredi.HttpSend().AddTrustedAuthorities(testepix::TPSPFalso::AutoridadePem());
}

inline void LimparPIXVendas(db::TIBDatabase& bd) {
    LiberarDMIntegracaoPIX();
    TConfiguracaoPIX().Gravar(501, &bd);   // the account without a provider again
    Executar(bd, {"delete from CONFIGURACAO where NOME starting with 'parametros.pix.'",
                  "delete from PIX_ESTORNO_PENDENTE", "delete from PIX_COBRANCA_QUITACAO"});
}

}  // namespace quarv::teste
