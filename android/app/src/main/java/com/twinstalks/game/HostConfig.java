package com.twinstalks.game;

/**
 * Addresses the options dialog opens. Empty: the button does nothing. Only http and https
 * addresses are ever opened.
 */
final class HostConfig {
    static final String STORE_PAGE_URL = "";
    static final String SOCIAL_PAGE_URL = "";

    private HostConfig() {}
}
